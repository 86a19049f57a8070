// Composing the saver's pictures and copying them to the window.
#include "win32/saver/SaverPainter.h"

#include <optional>
#include <utility>
#include <vector>

#include "win32/platform/DeviceContexts.h"

namespace {

RECT RectOf(const PixelRect& r) {
    return RECT{r.left, r.top, r.left + r.width, r.top + r.height};
}

bool Meet(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

SaverPainter::SaverPainter(const DesktopArea& desktop, const PixelScale& scale,
                           const GlyphField& field, const AuthorLabel& author, TickReport& report,
                           WarningSink warn)
    : size_{desktop.area.width, desktop.area.height},
      scale_(scale),
      field_(field),
      report_(report),
      warn_(std::move(warn)),
      buffer_(size_),
      backdrop_(PixelPoint{-desktop.area.left, -desktop.area.top}),
      glyphs_(std::in_place, scale),
      author_(author, scale) {}

Status SaverPainter::MakeBackBuffer() {
    if (buffer_.Made()) return Succeeded();
    const Status made = buffer_.Make();
    if (made) RenderAll();
    return made;
}

bool SaverPainter::Ready() {
    const Status made = MakeBackBuffer();
    if (!made && !bufferFailureReported_) {
        bufferFailureReported_ = true;
        warn_(made.Reason() + "; the window stays unpainted");
    }
    return made.HasValue();
}

void SaverPainter::SetBackColour(int32_t packedColour) {
    backdrop_.SetColour(packedColour);
    // A buffer not made yet is composed whole when it is.
    if (buffer_.Made()) RenderAll();
}

void SaverPainter::SetPicture(PictureRef picture) {
    backdrop_.SetPicture(std::move(picture));
    if (buffer_.Made()) RenderAll();
}

void SaverPainter::PaintPart(HDC window, const RECT& part) {
    if (Ready()) buffer_.CopyTo(window, part);
}

void SaverPainter::PaintFrame(HWND window) {
    const std::vector<PixelRect>& damage = glyphs_->TakeDamage(field_, size_);
    if (damage.empty() || !Ready()) return;
    TickReport::Laps laps = report_.Begin();
    // The back colour alone is filled in memory with the glyphs: one GDI fill per part costs
    // more under Wine than the pixels themselves.
    std::optional<uint32_t> fill;
    if (!backdrop_.HasPicture()) fill = backdrop_.ColourPixel();
    const RECT label = author_.Box();
    // Part by part, each whole, from the backdrop up: the parts may overlap, and one painted
    // later covers what an earlier one left where they meet.
    for (const PixelRect& d : damage) {
        const RECT r = RectOf(d);
        if (!fill) {
            backdrop_.Paint(buffer_.Dc(), r);
            GdiFlush();  // the backdrop lands before the glyphs go over it
        }
        glyphs_->PaintPart(buffer_.Pixels(), d, fill);
        if (Meet(r, label)) {
            author_.Paint(buffer_.Dc(), r);
            GdiFlush();  // the name lands before the next part's pixels
        }
    }
    laps.To(TickReport::Span::Glyphs);
    // At once, so the places just taken as painted are painted before the next tick.
    {
        const WindowDc dc(window);
        if (dc) buffer_.CopyTo(dc.Get(), damage);
    }
    laps.To(TickReport::Span::Blit);
    GdiFlush();
    laps.To(TickReport::Span::GdiFlush);
    report_.AddPaint(damage);
    if (report_.ProbesFlush()) {
        // Wine copies a window's pixels to X when the thread next waits: time that here.
        MsgWaitForMultipleObjectsEx(0, nullptr, 0, QS_ALLINPUT, 0);
        laps.To(TickReport::Span::SurfaceFlush);
    }
}

void SaverPainter::Repaint() {
    glyphs_->TakeDamage(field_, size_);
    if (buffer_.Made()) RenderAll();
}

void SaverPainter::Rescaled() {
    glyphs_.emplace(scale_);
    author_.Rescaled();
}

void SaverPainter::RenderAll() {
    Render(RECT{0, 0, size_.width, size_.height});
}

void SaverPainter::Render(const RECT& part) {
    backdrop_.Paint(buffer_.Dc(), part);
    GdiFlush();  // the backdrop lands before the glyphs go over it
    glyphs_->Paint(buffer_.Pixels(),
                   PixelRect{part.left, part.top, part.right - part.left, part.bottom - part.top},
                   field_);
    author_.Paint(buffer_.Dc(), part);
}
