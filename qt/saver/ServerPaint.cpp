// Frames on the X server from the saver window's content.
#include "qt/saver/ServerPaint.h"

#include <QRegion>
#include <QWidget>
#include <utility>
#include <vector>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// Large images freed (a screen's copy, its transfer) leave the allocator's heaps resident
// until they are handed back to the system.
void ReturnFreedMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

}  // namespace

Outcome<std::unique_ptr<ServerPaint>> ServerPaint::For(QWidget& window, FrameContent& content) {
    Outcome<std::unique_ptr<XRenderFrames>> frames = XRenderFrames::ForWidget(window);
    if (!frames) return Outcome<std::unique_ptr<ServerPaint>>::Failure(frames.Reason());
    return std::unique_ptr<ServerPaint>(
        new ServerPaint(window, content, std::move(frames).Value()));
}

void ServerPaint::PaintChanges() {
    GlyphScene& scene = content_.Scene();
    const std::vector<QRect>& ink = scene.renderer.TakeInkDamage(scene.field);
    if (ink.empty()) return;
    Prepare();
    QRect bounds;
    for (const QRect& r : ink)
        bounds |= r;
    frames_->Paint(ink, scene.renderer.Placements(bounds, scene.field));
    // The pacing keeps frames to a share of the time; here most of a frame's cost is the
    // server's, which the timing around this paint only sees once the server is done.
    frames_->WaitForServer();
}

void ServerPaint::PaintRegion(const QRegion& region) {
    Prepare();
    GlyphScene& scene = content_.Scene();
    frames_->Paint(region, scene.renderer.Placements(region.boundingRect(), scene.field));
}

void ServerPaint::Prepare() {
    const PicturePtr& picture = content_.Picture();
    if (picture != pictureOnServer_) {
        frames_->SetBackdrop(content_.BackColour(), picture ? &picture->image : nullptr);
        if (picture && !picture->image.isNull()) {
            // The server holds the pixels now; here the picture keeps only its palette.
            content_.SetPicture(std::make_shared<const Picture>(QImage(), picture->palette));
            ReturnFreedMemory();
        }
        pictureOnServer_ = content_.Picture();
    } else {
        frames_->SetBackColour(content_.BackColour());
    }
    frames_->SetLabel(content_.NameShown() ? content_.NameRect() : QRect(), content_.NameCaption(),
                      window_.font(), content_.NameColour(),
                      QSize(window_.logicalDpiX(), window_.logicalDpiY()));
}
