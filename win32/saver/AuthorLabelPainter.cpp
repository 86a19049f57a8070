// The maker's name through GDI.
#include "win32/saver/AuthorLabelPainter.h"

#include <string>

#include "win32/platform/DeviceContexts.h"
#include "win32/platform/PackedColorRef.h"
#include "win32/platform/WideText.h"
#include "win32/platform/WindowDpi.h"

namespace {

// Draws a one-line label in a font made ahead for the current scale. The label and the scale are
// held by reference and read at each use, so both must outlive the painter. The font does not
// follow by itself: after a scale change Rescaled has to run before Paint, or text of the old size
// is drawn in a box of the new one.
UniqueFont MessageFont(const PixelScale& scale) {
    LOGFONTW font{};
    if (!MessageFontAt(scale, font)) return {};
    return UniqueFont(CreateFontIndirectW(&font));
}

}  // namespace

AuthorLabelPainter::AuthorLabelPainter(const AuthorLabel& label, const PixelScale& scale)
    : label_(label), scale_(scale), font_(MessageFont(scale)) {}

void AuthorLabelPainter::Rescaled() {
    font_ = MessageFont(scale_);
}

RECT AuthorLabelPainter::Box() const {
    if (!label_.visible) return RECT{};
    const PixelRect r = label_.Pixels(scale_);
    return RECT{r.left, r.top, r.left + r.width, r.top + r.height};
}

void AuthorLabelPainter::Paint(HDC dc, const RECT& part) const {
    if (!label_.visible) return;
    RECT box = Box();
    RECT cut;
    if (!IntersectRect(&cut, &box, &part)) return;
    // Puts the clip, font and text modes back on return, so font_ is no longer selected when
    // Rescaled deletes it.
    const SavedState saved(dc);
    IntersectClipRect(dc, cut.left, cut.top, cut.right, cut.bottom);
    SelectObject(dc, font_ ? static_cast<HGDIOBJ>(font_.get()) : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, FromPacked(label_.foreColour));
    const std::wstring caption = Widen(label_.caption);
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &box,
              DT_LEFT | DT_TOP | DT_NOPREFIX | DT_SINGLELINE);
}
