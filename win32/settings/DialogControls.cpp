// Native controls from the control table.
#include "win32/settings/DialogControls.h"

#include <string>
#include <utility>

#include "settings/GradientView.h"
#include "win32/platform/WideText.h"

namespace {

constexpr int kFirstControlId = 100;
// Room below a drop-down list's field for its open list: 240 pixels at 96 DPI.
constexpr double kDropDownListTwips = 3600;

// The whole window's size around a client area of this size, as the control's own border has
// it now.
SIZE AroundClient(HWND control, PixelSize client) {
    RECT window, inner;
    GetWindowRect(control, &window);
    GetClientRect(control, &inner);
    return SIZE{client.width + (window.right - window.left) - inner.right,
                client.height + (window.bottom - window.top) - inner.bottom};
}

std::wstring ControlText(std::string_view text) {
    // An edit box breaks lines only at CR LF.
    std::wstring wide;
    for (const wchar_t c : Widen(text)) {
        if (c == L'\n') wide += L'\r';
        wide += c;
    }
    return wide;
}

}  // namespace

HFONT DialogControls::Font(const ControlFont& font) {
    auto key = std::make_tuple(Widen(font.face), font.points, font.bold);
    if (const auto found = fonts_.find(key); found != fonts_.end()) return found->second.get();
    const int height = -scale_.FontPixels(font.points);
    UniqueFont made(CreateFontW(height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE,
                                FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS,
                                std::get<0>(key).c_str()));
    const HFONT handle = made.get();
    fonts_.emplace(std::move(key), std::move(made));
    return handle;
}

HWND DialogControls::Make(const ControlEntry& entry, HWND dialog, HINSTANCE instance,
                          const SettingsForm& form, const PictureClasses& pictures) {
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | (entry.tabStop ? WS_TABSTOP : 0);
    DWORD exStyle = entry.sunkenBorder ? WS_EX_CLIENTEDGE : 0;
    const wchar_t* className = L"STATIC";
    void* createParam = nullptr;
    const std::wstring text = ControlText(entry.text);

    switch (entry.kind) {
        case ControlKind::Label:
            style |= SS_NOPREFIX | (entry.alignment == TextAlignment::Centre ? SS_CENTER : SS_LEFT);
            if (!entry.wordWrap) style |= SS_LEFTNOWORDWRAP;
            break;
        case ControlKind::PictureBox:
            switch (entry.picture) {
                case PictureRole::Gradient:
                    className = pictures.gradient;
                    createParam = pictures.createParam;
                    break;
                case PictureRole::BackColour:
                    className = pictures.swatch;
                    createParam = pictures.createParam;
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
            break;
    }

    // Made at the table's place, then placed as its kind wants (which may go by its border).
    const PixelRect place = scale_.Edges(entry.place);
    const HWND control = CreateWindowExW(
        exStyle, className, text.c_str(), style, place.left, place.top, place.width, place.height,
        dialog,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstControlId + int(Index(entry.id)))),
        instance, createParam);
    if (control == nullptr) return nullptr;
    Place(entry, control);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(Font(entry.font)), FALSE);
    if (entry.kind == ControlKind::ScrollBar) {
        // A page of one value takes nothing off the range, and gives the bar the small thumb
        // the system draws for a page, where its standard thumb would not fit between the
        // arrows of a short bar.
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        info.nMin = entry.range.minimum;
        info.nMax = entry.range.maximum;
        info.nPage = 1;
        info.nPos = form.BarValue(entry.id);
        SetScrollInfo(control, SB_CTL, &info, FALSE);
    }
    return control;
}

void DialogControls::Place(const ControlEntry& entry, HWND control) const {
    const PixelRect place = scale_.Edges(entry.place);
    SIZE size{place.width, place.height};
    if (entry.kind == ControlKind::DropDownList) size.cy += scale_.SizeY(kDropDownListTwips);
    if (entry.autoSize && entry.picture == PictureRole::Gradient) {
        // The image at the density's scale, plus the sunken border.
        size = AroundClient(control, GradientView::At(scale_).Shown());
    }
    SetWindowPos(control, nullptr, place.left, place.top, size.cx, size.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void DialogControls::Layout(HWND dialog) {
    // The controls take the new fonts before the old ones go.
    const Fonts previous = std::move(fonts_);
    fonts_.clear();
    SendMessageW(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(Font(kSettingsWindow.font)), FALSE);
    for (const ControlEntry& entry : kSettingsControls) {
        const HWND control = Control(entry.id);
        if (control == nullptr) continue;
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(Font(entry.font)), FALSE);
        Place(entry, control);
    }
    // Every control shows itself anew: a grown one would keep its old pixels where it was.
    RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

Status DialogControls::Build(HWND dialog, HINSTANCE instance, const SettingsForm& form,
                             const PictureClasses& pictures) {
    for (const ControlEntry& entry : kSettingsControls) {
        controls_[Index(entry.id)] = Make(entry, dialog, instance, form, pictures);
        if (Control(entry.id) == nullptr) {
            return Status::Failure("the settings dialog's control " + std::string(entry.name) +
                                   " could not be made");
        }
    }
    // The table's stacking, top down: each control just below the one before it.
    HWND above = HWND_TOP;
    for (const ControlEntry& entry : kSettingsControls) {
        const HWND control = Control(entry.id);
        SetWindowPos(control, above, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        above = control;
    }
    return Succeeded();
}

std::optional<ControlId> DialogControls::IdOf(HWND window) const {
    if (window == nullptr) return std::nullopt;
    for (const ControlEntry& entry : kSettingsControls) {
        const HWND control = Control(entry.id);
        if (control != nullptr && (control == window || IsChild(control, window))) return entry.id;
    }
    return std::nullopt;
}
