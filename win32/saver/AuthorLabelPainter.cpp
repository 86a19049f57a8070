// The maker's name through GDI.
#include "win32/saver/AuthorLabelPainter.h"

#include "paint/Canvas.h"
#include "paint/Coverage.h"
#include "win32/platform/DeviceContexts.h"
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
    drawn_ = false;
}

PlacedPixels AuthorLabelPainter::Pixels() {
    if (!label_.visible) return {};
    const PixelRect box = label_.Pixels(scale_);
    if (box.Empty()) return {};
    const PixelSize size{box.width, box.height};
    if (!drawn_ || size != size_ || label_.caption != caption_ || label_.foreColour != colour_)
        Draw(size);
    if (!sprite_) return {};
    return PlacedPixels{sprite_.Pixels(), PixelPoint{box.left, box.top}};
}

void AuthorLabelPainter::Draw(PixelSize size) {
    drawn_ = true;
    size_ = size;
    caption_ = label_.caption;
    colour_ = label_.foreColour;
    sprite_ = DibSection(size);
    MemoryDc dc;
    if (!sprite_ || !dc) {
        sprite_ = DibSection();
        return;
    }
    // White on black gives the coverage of every pixel; the colour is put in afterwards.
    dc.Select(sprite_.Bitmap());
    dc.Select(font_ ? font_.get() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    SetBkMode(dc.Get(), TRANSPARENT);
    SetTextColor(dc.Get(), RGB(255, 255, 255));
    RECT box{0, 0, size.width, size.height};
    const std::wstring caption = Widen(caption_);
    // The box clips the text to itself.
    DrawTextW(dc.Get(), caption.c_str(), static_cast<int>(caption.size()), &box,
              DT_LEFT | DT_TOP | DT_NOPREFIX | DT_SINGLELINE);
    GdiFlush();
    TintCoverage(sprite_.Pixels(), PixelOfPacked(colour_));
}
