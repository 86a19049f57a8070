// The settings dialog's Win32 window: its making, what the form asks of it, and the translation
// of its messages into the form's handlers.
#include "win32/settings/frmSettings.h"

#include <commctrl.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "win32/ResourceIds.h"
#include "win32/platform/WideText.h"
#include "win32/platform/WindowClass.h"
#include "win32/platform/WindowDpi.h"

namespace {

constexpr wchar_t kDialogClass[] = L"GlimtuckSettings";
constexpr wchar_t kOwnerClass[] = L"GlimtuckSettingsOwner";

constexpr DWORD kDialogStyle = WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kDialogExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;

Status RegisterClasses(HINSTANCE instance, WNDPROC dialogProc) {
    WNDCLASSEXW dialog{};
    dialog.cbSize = sizeof dialog;
    dialog.lpfnWndProc = dialogProc;
    dialog.hInstance = instance;
    dialog.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    dialog.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    dialog.lpszClassName = kDialogClass;
    WNDCLASSEXW owner = dialog;
    owner.lpfnWndProc = DefWindowProcW;
    owner.lpszClassName = kOwnerClass;
    for (const WNDCLASSEXW* c : {&dialog, &owner}) {
        if (const Status registered = RegisterWindowClass(*c); !registered) return registered;
    }
    return ColourPictures::Register(instance);
}

// Where the dialog's frame goes centred on the window that owns it, within that window's
// monitor's work area.
POINT CentredOnOwner(HWND owner, SIZE frame) {
    RECT on{};
    GetWindowRect(owner, &on);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    const PixelPoint at =
        CentredOn(PixelSize{frame.cx, frame.cy},
                  PixelRect{on.left, on.top, on.right - on.left, on.bottom - on.top},
                  PixelRect{work.left, work.top, work.right - work.left, work.bottom - work.top});
    return POINT{at.x, at.y};
}

UniqueIcon LoadIconOfSize(HINSTANCE instance, int width, int height) {
    return UniqueIcon(static_cast<HICON>(LoadImageW(
        instance, MAKEINTRESOURCEW(GLIMTUCK_ICON_RESOURCE), IMAGE_ICON, width, height, 0)));
}

}  // namespace

frmSettings::frmSettings(HINSTANCE instance, Variables& variables, TextStore& store,
                         WarningSink warn)
    : instance_(instance),
      warn_(warn),
      form_(variables, store, *this, *this, std::move(warn),
            static_cast<int32_t>(GetSysColor(COLOR_BTNFACE) & 0xFFFFFF)),
      controls_(scale_),
      pictures_(form_, controls_),
      keys_(form_, controls_) {}

Status frmSettings::Create(HWND asking) {
    const INITCOMMONCONTROLSEX common{sizeof(INITCOMMONCONTROLSEX),
                                      ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&common);
    if (const Status registered = RegisterClasses(instance_, WindowProc); !registered) {
        return registered;
    }
    scale_ = ScreenScale();
    const Status cannotMake = Status::Failure("the settings dialog could not be made");

    // The window that asked for the dialog (Screen Saver Settings) owns it, and it stands
    // centred on that window. Without one, a window without an owner would get a task-bar
    // button: a hidden, never shown owner keeps the dialog off the task bar and leaves it a
    // normal dialog frame, not a tool window's, and the system places it.
    const HWND owner = asking != nullptr && IsWindow(asking) ? asking : nullptr;
    if (owner == nullptr) {
        owner_.reset(CreateWindowExW(0, kOwnerClass, L"Glimtuck", WS_POPUP, 0, 0, 0, 0, nullptr,
                                     nullptr, instance_, nullptr));
        if (!kSettingsWindow.taskbarEntry && owner_ == nullptr) return cannotMake;
    }

    const SIZE frame = FrameAt(scale_);
    const POINT at =
        owner != nullptr ? CentredOnOwner(owner, frame) : POINT{CW_USEDEFAULT, CW_USEDEFAULT};
    window_.reset(CreateWindowExW(
        kDialogExStyle, kDialogClass, Widen(kSettingsWindow.caption).c_str(), kDialogStyle, at.x,
        at.y, frame.cx, frame.cy,
        kSettingsWindow.taskbarEntry ? nullptr : (owner != nullptr ? owner : owner_.get()), nullptr,
        instance_, this));
    if (window_ == nullptr) return cannotMake;
    // The monitor the system put it on may have a density of its own.
    if (const PixelScale shown = WindowScale(window_.get()); shown != scale_) {
        scale_ = shown;
        const SIZE resized = FrameAt(scale_);
        SetWindowPos(window_.get(), nullptr, 0, 0, resized.cx, resized.cy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (owner != nullptr) {
            const POINT centred = CentredOnOwner(owner, resized);
            SetWindowPos(window_.get(), nullptr, centred.x, centred.y, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    SendMessageW(window_.get(), WM_SETFONT,
                 reinterpret_cast<WPARAM>(controls_.Font(kSettingsWindow.font)), FALSE);

    if (const Status built = controls_.Build(window_.get(), instance_, form_, pictures_.Classes());
        !built) {
        return built;
    }
    bars_.Attach(controls_);
    form_.Form_Load();
    ShowWindow(window_.get(), SW_SHOWNORMAL);
    UpdateWindow(window_.get());
    SetForegroundWindow(window_.get());
    keys_.FocusFirst();
    return Succeeded();
}

int frmSettings::Run() {
    MSG message;
    while (!form_.Ended() && GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!keys_.Take(message, window_.get())) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (form_.Ended()) break;
        keys_.FollowFocus();
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// What the form asks of the window.

void frmSettings::ShowApplicationIcon(ControlId picture) {
    if (bigIcon_ == nullptr) {
        bigIcon_ =
            LoadIconOfSize(instance_, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
        smallIcon_ =
            LoadIconOfSize(instance_, GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON));
        if (bigIcon_ == nullptr) warn_("the application icon is missing from the program");
    }
    iconPicture_ = picture;
    ShowPictureIcon();
    SendMessageW(window_.get(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon_.get()));
    SendMessageW(window_.get(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_.get()));
}

void frmSettings::ShowPictureIcon() {
    if (!iconPicture_) return;
    // The box's own size: the icon's 32 x 32 image at 96 DPI, the larger ones above.
    const PixelRect box = scale_.Edges(Entry(*iconPicture_).place);
    const int pixels = std::min(box.width, box.height);
    UniqueIcon icon = LoadIconOfSize(instance_, pixels, pixels);
    SendMessageW(controls_.Control(*iconPicture_), STM_SETICON,
                 reinterpret_cast<WPARAM>(icon.get()), 0);
    // The box shows the new one before the old one goes.
    pictureIcon_ = std::move(icon);
}

void frmSettings::ControlChanged(ControlId id) {
    // Setting a Win32 control from code sends no notification of its own, so the form's
    // notification, already run, does not run again.
    const HWND control = controls_.Control(id);
    if (control == nullptr) return;
    switch (Entry(id).kind) {
        case ControlKind::ScrollBar:
            SetScrollPos(control, SB_CTL, form_.BarValue(id), TRUE);
            break;
        case ControlKind::TextBox:
            if (!Entry(id).multiLine) SetWindowTextW(control, Widen(form_.BoxText(id)).c_str());
            break;
        case ControlKind::CheckBox:
            SendMessageW(control, BM_SETCHECK, form_.Checked() ? BST_CHECKED : BST_UNCHECKED, 0);
            break;
        case ControlKind::DropDownList: {
            const std::vector<std::string>& entries = form_.TintEntries();
            if (SendMessageW(control, CB_GETCOUNT, 0, 0) != LRESULT(entries.size())) {
                SendMessageW(control, CB_RESETCONTENT, 0, 0);
                for (const std::string& e : entries) {
                    SendMessageW(control, CB_ADDSTRING, 0,
                                 reinterpret_cast<LPARAM>(Widen(e).c_str()));
                }
            }
            SendMessageW(control, CB_SETCURSEL, WPARAM(form_.TintIndex()), 0);
            break;
        }
        case ControlKind::PictureBox:
            InvalidateRect(control, nullptr, FALSE);
            break;
        case ControlKind::Label:
        case ControlKind::PushButton:
            break;
    }
}

void frmSettings::ShowSaveFailed(const std::string& location) {
    const std::wstring text = L"The settings could not be saved to the registry key\r\n" +
                              Widen(location) +
                              L"\r\n\r\nPress OK again to try once more, or Cancel to leave "
                              L"without saving.";
    MessageBoxW(window_.get(), text.c_str(), L"Glimtuck Settings", MB_OK | MB_ICONWARNING);
}

void frmSettings::ShowStoreUnreadable(const std::string& notice) {
    MessageBoxW(window_.get(), Widen(notice).c_str(), L"Glimtuck Settings", MB_OK | MB_ICONWARNING);
}

void frmSettings::AskToReplaceStore(const std::string& question) {
    // No is the default button: Enter keeps what the store holds.
    const int answer = MessageBoxW(window_.get(), Widen(question).c_str(), L"Glimtuck Settings",
                                   MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
    form_.ReplaceStoreAnswered(answer == IDYES);
}

void frmSettings::EndProgram(int /*status*/) {
    // The message loop stops before it hands on another message.
    PostQuitMessage(0);
}

// ---------------------------------------------------------------------------------------------
// The density.

SIZE frmSettings::FrameAt(const PixelScale& scale) const {
    const SIZE client{scale.PlaceX(kSettingsWindow.clientWidth),
                      scale.PlaceY(kSettingsWindow.clientHeight)};
    return FrameSize(client, kDialogStyle, kDialogExStyle, scale);
}

void frmSettings::ChangeDensity(const PixelScale& scale, const RECT* suggested) {
    scale_ = scale;
    const SIZE frame = FrameAt(scale_);
    RECT now;
    GetWindowRect(window_.get(), &now);
    const POINT at =
        suggested != nullptr ? POINT{suggested->left, suggested->top} : POINT{now.left, now.top};
    SetWindowPos(window_.get(), nullptr, at.x, at.y, frame.cx, frame.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    controls_.Layout(window_.get());
    ShowPictureIcon();
}

// ---------------------------------------------------------------------------------------------
// The user's actions.

void frmSettings::Scrolled(HWND bar, WPARAM request) {
    const std::optional<ControlId> id = controls_.IdOf(bar);
    if (!id || Entry(*id).kind != ControlKind::ScrollBar) return;
    // Arrows, trough and keys are the form's steps; only the released thumb names a value.
    switch (LOWORD(request)) {
        case SB_LINELEFT:
            form_.UserPressedBarKey(*id, BarKey::Left);
            break;
        case SB_LINERIGHT:
            form_.UserPressedBarKey(*id, BarKey::Right);
            break;
        case SB_PAGELEFT:
            form_.UserPressedBarKey(*id, BarKey::PageUp);
            break;
        case SB_PAGERIGHT:
            form_.UserPressedBarKey(*id, BarKey::PageDown);
            break;
        case SB_LEFT:
            form_.UserPressedBarKey(*id, BarKey::Home);
            break;
        case SB_RIGHT:
            form_.UserPressedBarKey(*id, BarKey::End);
            break;
        case SB_THUMBPOSITION:
            // The released thumb (the bars' ranges fit the message's 16 bits); while it is
            // dragged (SB_THUMBTRACK) nothing changes.
            form_.UserScrolled(*id, HIWORD(request));
            // The bar shows the form's value, changed or not.
            SetScrollPos(bar, SB_CTL, form_.BarValue(*id), TRUE);
            break;
        default:
            break;
    }
}

LRESULT CALLBACK frmSettings::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    frmSettings* self = ObjectOf<frmSettings>(window, message, lParam);
    if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    return self->Handle(window, message, wParam, lParam);
}

LRESULT frmSettings::Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND: {
            const auto control = reinterpret_cast<HWND>(lParam);
            const std::optional<ControlId> id = controls_.IdOf(control);
            if (!id) break;
            const ControlKind kind = Entry(*id).kind;
            if (kind == ControlKind::PushButton && HIWORD(wParam) == BN_CLICKED) {
                form_.UserClicked(*id);
            } else if (kind == ControlKind::CheckBox && HIWORD(wParam) == BN_CLICKED) {
                form_.UserClickedCheck(SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED);
            } else if (kind == ControlKind::DropDownList && HIWORD(wParam) == CBN_SELCHANGE) {
                form_.UserChoseTint(int(SendMessageW(control, CB_GETCURSEL, 0, 0)));
            }
            return 0;
        }
        case WM_HSCROLL:
            if (lParam != 0) Scrolled(reinterpret_cast<HWND>(lParam), wParam);
            return 0;
        case WM_GETDPISCALEDSIZE: {
            // The size the window will have at the new density, so the system's suggestion
            // in WM_DPICHANGED is that size.
            auto* size = reinterpret_cast<SIZE*>(lParam);
            if (size == nullptr) break;
            *size = FrameAt(MessageScale(scale_, wParam));
            return TRUE;
        }
        case WM_DPICHANGED:
            ChangeDensity(MessageScale(scale_, wParam), reinterpret_cast<const RECT*>(lParam));
            return 0;
        case WM_CTLCOLORSTATIC: {
            const std::optional<ControlId> id = controls_.IdOf(reinterpret_cast<HWND>(lParam));
            if (!id || Entry(*id).kind != ControlKind::Label) break;
            // A transparent label lies on nothing but the window's own face, so the face's
            // brush under its text is what shows through; a hollow brush would leave it unpainted.
            const auto dc = reinterpret_cast<HDC>(wParam);
            SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
            if (!Entry(*id).opaque) SetBkMode(dc, TRANSPARENT);
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        }
        case WM_ACTIVATE:
            // Coming back to the dialog brings the focus back to the control that had it.
            if (LOWORD(wParam) == WA_INACTIVE) {
                keys_.Deactivated();
            } else if (keys_.Activated(window)) {
                return 0;
            }
            break;
        case WM_CLOSE:
            // The close box and Alt+F4: the unload, as Cancel does.
            form_.Unload();
            return 0;
        default:
            break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
