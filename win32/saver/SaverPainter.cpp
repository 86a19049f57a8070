// Composing the saver's pictures and copying them to the window.
#include "win32/saver/SaverPainter.h"

#include <utility>
#include <vector>

#include "win32/platform/DeviceContexts.h"

SaverPainter::SaverPainter(const DesktopArea& desktop, const PixelScale& scale,
                           const GlyphField& field, const AuthorLabel& author, WarningSink warn)
    : size_{desktop.area.width, desktop.area.height},
      scale_(scale),
      field_(field),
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
    const BackdropPixels backdrop = backdrop_.Pixels();
    const PlacedPixels name = author_.Pixels();
    // Part by part, each whole: the parts may overlap, and one painted later covers what an
    // earlier one left where they meet.
    for (const PixelRect& part : damage)
        ComposePart(buffer_.Pixels(), part, backdrop, glyphs_->Meeting(part), name);
    // At once, so the places just taken as painted are painted before the next tick.
    {
        const WindowDc dc(window);
        if (dc) buffer_.CopyTo(dc.Get(), damage);
    }
    GdiFlush();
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
    const PixelRect all{0, 0, size_.width, size_.height};
    ComposePart(buffer_.Pixels(), all, backdrop_.Pixels(), glyphs_->Meeting(all), author_.Pixels());
}
