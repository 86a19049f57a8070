// The settings dialog's Win32 window: controls made from the control table at their twips
// places, and the translation between them and the settings form.
#include "win32/settings/frmSettings.h"

#include <commctrl.h>
#include <windowsx.h>

#include <utility>
#include <vector>

#include "win32/ResourceIds.h"
#include "win32/platform/WideText.h"

namespace {

constexpr wchar_t kDialogClass[] = L"GlimtuckSettings";
constexpr wchar_t kSwatchClass[] = L"GlimtuckSwatch";
constexpr wchar_t kGradientClass[] = L"GlimtuckGradient";
constexpr wchar_t kOwnerClass[] = L"GlimtuckSettingsOwner";
constexpr int kFirstControlId = 100;
// Room below a drop-down list's field for its open list.
constexpr int kDropDownListPixels = 240;

constexpr DWORD kDialogStyle = WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kDialogExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;

std::wstring ControlText(std::string_view text) {
    // An edit box breaks lines only at CR LF.
    std::wstring wide;
    for (const wchar_t c : Widen(text)) {
        if (c == L'\n') wide += L'\r';
        wide += c;
    }
    return wide;
}

bool RegisterClasses(HINSTANCE instance, WNDPROC dialogProc, WNDPROC swatchProc,
                     WNDPROC gradientProc) {
    WNDCLASSEXW dialog{};
    dialog.cbSize = sizeof dialog;
    dialog.lpfnWndProc = dialogProc;
    dialog.hInstance = instance;
    dialog.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    dialog.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    dialog.lpszClassName = kDialogClass;
    WNDCLASSEXW swatch = dialog;
    swatch.lpfnWndProc = swatchProc;
    swatch.hbrBackground = nullptr;  // painted whole in WM_PAINT
    swatch.lpszClassName = kSwatchClass;
    WNDCLASSEXW gradient = swatch;
    gradient.lpfnWndProc = gradientProc;
    gradient.lpszClassName = kGradientClass;
    WNDCLASSEXW owner = dialog;
    owner.lpfnWndProc = DefWindowProcW;
    owner.lpszClassName = kOwnerClass;
    for (const WNDCLASSEXW* c : {&dialog, &swatch, &gradient, &owner}) {
        if (RegisterClassExW(c) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
    }
    return true;
}

// The codes the form's mouse handlers take.
int16_t ButtonCode(UINT message) {
    switch (message) {
        case WM_RBUTTONDOWN:
            return 2;
        case WM_MBUTTONDOWN:
            return 4;
        default:
            return 1;
    }
}
int16_t HeldButtons(WPARAM keys) {
    return int16_t(((keys & MK_LBUTTON) ? 1 : 0) | ((keys & MK_RBUTTON) ? 2 : 0) |
                   ((keys & MK_MBUTTON) ? 4 : 0));
}
int16_t ShiftCode(WPARAM keys) {
    return int16_t(((keys & MK_SHIFT) ? 1 : 0) | ((keys & MK_CONTROL) ? 2 : 0) |
                   ((GetKeyState(VK_MENU) < 0) ? 4 : 0));
}

}  // namespace

SettingsDialog::SettingsDialog(HINSTANCE instance, Variables& variables, TextStore& store,
                               WarningSink warn)
    : instance_(instance),
      form_(variables, store, *this, *this, std::move(warn),
            static_cast<int32_t>(GetSysColor(COLOR_BTNFACE) & 0xFFFFFF)) {}

SettingsDialog::~SettingsDialog() {
    if (window_ != nullptr) DestroyWindow(window_);
    if (owner_ != nullptr) DestroyWindow(owner_);
    for (auto& [key, font] : fonts_)
        DeleteObject(font);
    if (bigIcon_ != nullptr) DestroyIcon(bigIcon_);
    if (smallIcon_ != nullptr) DestroyIcon(smallIcon_);
}

SettingsDialog* SettingsDialog::Of(HWND window) {
    return reinterpret_cast<SettingsDialog*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

HFONT SettingsDialog::Font(const ControlFont& font) {
    auto key = std::make_tuple(Widen(font.face), font.points, font.bold);
    if (const auto found = fonts_.find(key); found != fonts_.end()) return found->second;
    const int height = -scale_.FontPixels(font.points);
    const HFONT made =
        CreateFontW(height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                    DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                    DEFAULT_PITCH | FF_SWISS, std::get<0>(key).c_str());
    fonts_.emplace(std::move(key), made);
    return made;
}

Status SettingsDialog::Create() {
    const INITCOMMONCONTROLSEX common{sizeof(INITCOMMONCONTROLSEX),
                                      ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&common);
    const Status cannotMake = Status::Failure("the settings dialog could not be made");
    if (!RegisterClasses(instance_, WindowProc, SwatchProc, GradientProc)) return cannotMake;

    if (const HDC screen = GetDC(nullptr)) {
        scale_ = PixelScale::FromDpi(GetDeviceCaps(screen, LOGPIXELSX),
                                     GetDeviceCaps(screen, LOGPIXELSY));
        ReleaseDC(nullptr, screen);
    }
    backBrush_ = GetSysColorBrush(COLOR_BTNFACE);

    // A window without an owner gets a task-bar button; a hidden, never shown owner keeps the
    // dialog off the task bar and leaves it a normal dialog frame, not a tool window's.
    owner_ = CreateWindowExW(0, kOwnerClass, L"Glimtuck", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                             instance_, nullptr);
    if (!kSettingsWindow.taskbarEntry && owner_ == nullptr) return cannotMake;

    RECT frame{0, 0, scale_.PlaceX(kSettingsWindow.clientWidth),
               scale_.PlaceY(kSettingsWindow.clientHeight)};
    AdjustWindowRectEx(&frame, kDialogStyle, FALSE, kDialogExStyle);
    window_ = CreateWindowExW(
        kDialogExStyle, kDialogClass, Widen(kSettingsWindow.caption).c_str(), kDialogStyle,
        CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top,
        kSettingsWindow.taskbarEntry ? nullptr : owner_, nullptr, instance_, this);
    if (window_ == nullptr) return cannotMake;
    SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(Font(kSettingsWindow.font)), FALSE);

    CreateControls();
    form_.Form_Load();
    ShowWindow(window_, SW_SHOWNORMAL);
    UpdateWindow(window_);
    SetForegroundWindow(window_);
    SetFocus(Control(kSettingsTabOrder.front()));
    ShowDefaultButton(kDefaultButton);
    return Succeeded();
}

HWND SettingsDialog::CreateControl(const ControlEntry& entry) {
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | (entry.tabStop ? WS_TABSTOP : 0);
    DWORD exStyle = entry.sunkenBorder ? WS_EX_CLIENTEDGE : 0;
    const wchar_t* className = L"STATIC";
    std::wstring text = ControlText(entry.text);

    const PixelRect place = scale_.Edges(entry.place);
    const int left = place.left;
    const int top = place.top;
    int width = place.width;
    int height = place.height;

    switch (entry.kind) {
        case ControlKind::Label:
            style |= SS_NOPREFIX | (entry.alignment == TextAlignment::Centre ? SS_CENTER : SS_LEFT);
            if (!entry.wordWrap) style |= SS_LEFTNOWORDWRAP;
            break;
        case ControlKind::PictureBox:
            switch (entry.picture) {
                case PictureRole::Gradient:
                    className = kGradientClass;
                    break;
                case PictureRole::BackColour:
                    className = kSwatchClass;
                    break;
                case PictureRole::ApplicationIcon:
                    style |= SS_ICON;
                    break;
                case PictureRole::Empty:
                    break;
            }
            break;
        case ControlKind::CheckBox:
            className = L"BUTTON";
            style |= BS_AUTOCHECKBOX;
            break;
        case ControlKind::TextBox:
            className = L"EDIT";
            if (entry.readOnly) style |= ES_READONLY;
            if (entry.alignment == TextAlignment::Centre) style |= ES_CENTER;
            if (entry.multiLine) {
                style |= ES_MULTILINE | ES_AUTOVSCROLL;
                if (entry.verticalScrollBar) style |= WS_VSCROLL;
            } else {
                style |= ES_AUTOHSCROLL;
            }
            break;
        case ControlKind::ScrollBar:
            className = L"SCROLLBAR";
            style |= SBS_HORZ;
            break;
        case ControlKind::PushButton:
            className = L"BUTTON";
            style |= entry.isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
            break;
        case ControlKind::DropDownList:
            className = L"COMBOBOX";
            // List only: the user picks an entry and cannot type.
            style |= CBS_DROPDOWNLIST | WS_VSCROLL;
            height += kDropDownListPixels;
            break;
    }
    if (entry.autoSize && entry.picture == PictureRole::Gradient) {
        // The image unscaled, plus the sunken border.
        RECT r{0, 0, kGradientWidth, kGradientHeight};
        AdjustWindowRectEx(&r, style, FALSE, exStyle);
        width = r.right - r.left;
        height = r.bottom - r.top;
    }

    const HWND control = CreateWindowExW(
        exStyle, className, text.c_str(), style, left, top, width, height, window_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstControlId + int(Index(entry.id)))),
        instance_, nullptr);
    if (control == nullptr) return nullptr;
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(Font(entry.font)), FALSE);
    if (entry.kind == ControlKind::ScrollBar) {
        SetScrollRange(control, SB_CTL, entry.range.minimum, entry.range.maximum, FALSE);
        SetScrollPos(control, SB_CTL, form_.BarValue(entry.id), FALSE);
    }
    return control;
}

void SettingsDialog::CreateControls() {
    for (const ControlEntry& entry : kSettingsControls) {
        controls_[Index(entry.id)] = CreateControl(entry);
    }
    // The table's stacking, top down: each control just below the one before it.
    HWND above = HWND_TOP;
    for (const ControlEntry& entry : kSettingsControls) {
        const HWND control = Control(entry.id);
        if (control == nullptr) continue;
        SetWindowPos(control, above, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        above = control;
    }
}

bool SettingsDialog::IdOf(HWND control, ControlId& id) const {
    for (const ControlEntry& entry : kSettingsControls) {
        const HWND h = Control(entry.id);
        if (h != nullptr && (h == control || IsChild(h, control))) {
            id = entry.id;
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// What the form asks of the window.

void SettingsDialog::ShowApplicationIcon(ControlId picture) {
    if (bigIcon_ == nullptr) {
        bigIcon_ = static_cast<HICON>(
            LoadImageW(instance_, MAKEINTRESOURCEW(GLIMTUCK_ICON_RESOURCE), IMAGE_ICON,
                       GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
        smallIcon_ = static_cast<HICON>(
            LoadImageW(instance_, MAKEINTRESOURCEW(GLIMTUCK_ICON_RESOURCE), IMAGE_ICON,
                       GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    }
    // The picture box shows the icon's own 32 x 32 image.
    const HICON pictureIcon = static_cast<HICON>(LoadImageW(
        instance_, MAKEINTRESOURCEW(GLIMTUCK_ICON_RESOURCE), IMAGE_ICON, 32, 32, LR_SHARED));
    SendMessageW(Control(picture), STM_SETICON, reinterpret_cast<WPARAM>(pictureIcon), 0);
    SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon_));
    SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_));
}

void SettingsDialog::ControlChanged(ControlId id) {
    // Setting a Win32 control from code sends no notification of its own, so the form's
    // notification, already run, does not run again.
    const HWND control = Control(id);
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

void SettingsDialog::ShowSaveFailed(const std::string& location) {
    const std::wstring text = L"The settings could not be saved to the registry key\r\n" +
                              Widen(location) +
                              L"\r\n\r\nPress OK again to try once more, or Cancel to leave "
                              L"without saving.";
    MessageBoxW(window_, text.c_str(), L"Glimtuck Settings", MB_OK | MB_ICONWARNING);
}

void SettingsDialog::EndProgram(int /*status*/) {
    // The message loop stops before it hands on another message.
    PostQuitMessage(0);
}

// ---------------------------------------------------------------------------------------------
// The user's actions.

void SettingsDialog::Scrolled(HWND bar, int request) {
    ControlId id;
    if (!IdOf(bar, id) || Entry(id).kind != ControlKind::ScrollBar) return;
    // Arrows, trough and keys are the form's steps; only the released thumb names a value.
    switch (LOWORD(request)) {
        case SB_LINELEFT:
            form_.UserPressedBarKey(id, BarKey::Left);
            break;
        case SB_LINERIGHT:
            form_.UserPressedBarKey(id, BarKey::Right);
            break;
        case SB_PAGELEFT:
            form_.UserPressedBarKey(id, BarKey::PageUp);
            break;
        case SB_PAGERIGHT:
            form_.UserPressedBarKey(id, BarKey::PageDown);
            break;
        case SB_LEFT:
            form_.UserPressedBarKey(id, BarKey::Home);
            break;
        case SB_RIGHT:
            form_.UserPressedBarKey(id, BarKey::End);
            break;
        case SB_THUMBPOSITION: {
            // The released thumb; while it is dragged (SB_THUMBTRACK) nothing changes.
            SCROLLINFO info{sizeof info, SIF_TRACKPOS, 0, 0, 0, 0, 0};
            GetScrollInfo(bar, SB_CTL, &info);
            form_.UserScrolled(id, info.nTrackPos);
            break;
        }
        default:
            break;
    }
}

void SettingsDialog::MoveFocus(bool backwards) {
    const int count = int(kSettingsTabOrder.size());
    int at = backwards ? 0 : count - 1;
    ControlId focused;
    if (IdOf(GetFocus(), focused)) {
        for (int i = 0; i < count; ++i) {
            if (kSettingsTabOrder[std::size_t(i)] == focused) at = i;
        }
    }
    for (int step = 1; step <= count; ++step) {
        const int next = ((at + (backwards ? -step : step)) % count + count) % count;
        const HWND control = Control(kSettingsTabOrder[std::size_t(next)]);
        if (control != nullptr && IsWindowEnabled(control) && IsWindowVisible(control)) {
            SetFocus(control);
            // As in a dialog box, a text box reached with Tab has its text selected.
            if (Entry(kSettingsTabOrder[std::size_t(next)]).kind == ControlKind::TextBox)
                SendMessageW(control, EM_SETSEL, 0, -1);
            return;
        }
    }
}

void SettingsDialog::ShowDefaultButton(ControlId pushed) {
    // The button that Enter presses wears the default border.
    for (const ControlEntry& entry : kSettingsControls) {
        if (entry.kind != ControlKind::PushButton) continue;
        SendMessageW(Control(entry.id), BM_SETSTYLE,
                     entry.id == pushed ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
    }
}

bool SettingsDialog::TakeKey(const MSG& message) {
    if (message.message != WM_KEYDOWN) return false;
    if (message.hwnd != window_ && !IsChild(window_, message.hwnd)) return false;
    // An open list takes Enter and Esc itself, to close.
    const HWND list = Control(ControlId::cmbObjectTint);
    const bool listOpen = list != nullptr && SendMessageW(list, CB_GETDROPPEDSTATE, 0, 0) != 0;
    // A focus on none of the controls (the window itself) counts as a label's.
    ControlId focused = ControlId::lblObjectTint;
    IdOf(GetFocus(), focused);
    switch (message.wParam) {
        case VK_TAB:
            if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0) return false;
            MoveFocus(GetKeyState(VK_SHIFT) < 0);
            return true;
        case VK_RETURN:
            if (listOpen) return false;
            form_.UserPressedEnter(focused);  // the notice box too
            return true;
        case VK_ESCAPE:
            if (listOpen) return false;
            form_.UserClicked(kCancelButton);
            return true;
        default:
            return false;
    }
}

int SettingsDialog::Run() {
    MSG message;
    HWND lastFocus = nullptr;
    while (!form_.Ended() && GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!TakeKey(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (form_.Ended()) break;
        if (const HWND focus = GetFocus(); focus != lastFocus) {
            lastFocus = focus;
            ControlId id = ControlId::lblObjectTint;
            IdOf(focus, id);
            ShowDefaultButton(SettingsForm::ButtonForEnter(id));
        }
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Window procedures.

LRESULT CALLBACK SettingsDialog::WindowProc(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        auto* self = static_cast<SettingsDialog*>(create->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->window_ = window;
    }
    SettingsDialog* self = Of(window);
    if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    return self->Handle(message, wParam, lParam);
}

LRESULT SettingsDialog::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND: {
            const auto control = reinterpret_cast<HWND>(lParam);
            ControlId id;
            if (control == nullptr || !IdOf(control, id)) break;
            const ControlKind kind = Entry(id).kind;
            if (kind == ControlKind::PushButton && HIWORD(wParam) == BN_CLICKED) {
                form_.UserClicked(id);
            } else if (kind == ControlKind::CheckBox && HIWORD(wParam) == BN_CLICKED) {
                form_.UserClickedCheck(SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED);
            } else if (kind == ControlKind::DropDownList && HIWORD(wParam) == CBN_SELCHANGE) {
                form_.UserChoseTint(int(SendMessageW(control, CB_GETCURSEL, 0, 0)));
            }
            return 0;
        }
        case WM_HSCROLL:
            if (lParam != 0) Scrolled(reinterpret_cast<HWND>(lParam), int(wParam));
            return 0;
        case WM_CTLCOLORSTATIC: {
            ControlId id;
            if (!IdOf(reinterpret_cast<HWND>(lParam), id) || Entry(id).kind != ControlKind::Label)
                break;
            // A transparent label lies on nothing but the window's own face, so the face's
            // brush under its text is what shows through; a hollow brush would leave it unpainted.
            const auto dc = reinterpret_cast<HDC>(wParam);
            SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
            if (!Entry(id).opaque) SetBkMode(dc, TRANSPARENT);
            return reinterpret_cast<LRESULT>(backBrush_);
        }
        case WM_ACTIVATE:
            // Coming back to the dialog brings the focus back to the control that had it.
            if (LOWORD(wParam) == WA_INACTIVE) {
                SetPropW(window_, L"GlimtuckFocus", GetFocus());
            } else if (const auto focus = static_cast<HWND>(GetPropW(window_, L"GlimtuckFocus"));
                       focus != nullptr && IsChild(window_, focus)) {
                SetFocus(focus);
                return 0;
            }
            break;
        case WM_CLOSE:
            // The close box and Alt+F4: the unload, as Cancel does.
            form_.Unload();
            return 0;
        case WM_DESTROY:
            RemovePropW(window_, L"GlimtuckFocus");
            return 0;
        default:
            break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

LRESULT CALLBACK SettingsDialog::SwatchProc(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
    if (message == WM_PAINT) {
        if (SettingsDialog* self = Of(GetParent(window))) {
            self->PaintSwatch(window);
            return 0;
        }
    }
    if (message == WM_ERASEBKGND) return 1;
    return DefWindowProcW(window, message, wParam, lParam);
}

void SettingsDialog::PaintSwatch(HWND swatch) {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(swatch, &paint);
    ControlId id;
    COLORREF colour = GetSysColor(COLOR_BTNFACE);
    if (IdOf(swatch, id)) colour = COLORREF(form_.BackColour(id)) & 0xFFFFFF;
    RECT client;
    GetClientRect(swatch, &client);
    const HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    EndPaint(swatch, &paint);
}

LRESULT CALLBACK SettingsDialog::GradientProc(HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
    SettingsDialog* self = Of(GetParent(window));
    if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    // Client coordinates are image pixels: the sunken border is outside the client area.
    const double x = GET_X_LPARAM(lParam);
    const double y = GET_Y_LPARAM(lParam);
    switch (message) {
        case WM_PAINT:
            self->PaintGradient(window);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            self->form_.GradientPicture_MouseDown(ButtonCode(message), ShiftCode(wParam), x, y);
            return 0;
        case WM_MOUSEMOVE:
            self->form_.GradientPicture_MouseMove(HeldButtons(wParam), ShiftCode(wParam), x, y);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

void SettingsDialog::PaintGradient(HWND gradient) {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(gradient, &paint);
    const GradientPixels& pixels = form_.GradientImage();
    // 32-bit top-down rows, blue in the lowest byte.
    std::vector<uint32_t> bits(pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const auto p = static_cast<uint32_t>(pixels[i]);
        bits[i] = ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = kGradientWidth;
    info.bmiHeader.biHeight = -kGradientHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(dc, 0, 0, kGradientWidth, kGradientHeight, 0, 0, 0, kGradientHeight,
                      bits.data(), &info, DIB_RGB_COLORS);
    EndPaint(gradient, &paint);
}
