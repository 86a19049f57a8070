// Frames on the X server from the saver window's content.
#include "x11/saver/ServerPaint.h"

#include <QRegion>
#include <QWidget>
#include <chrono>
#include <utility>
#include <vector>

#include "qtlayer/QtPixels.h"

namespace {

double NowMs() {
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

Outcome<std::unique_ptr<ServerPaint>> ServerPaint::For(QWidget& window, FrameContent& content) {
    Outcome<std::unique_ptr<XRenderFrames>> frames = XRenderFrames::ForWidget(window);
    if (!frames) return Outcome<std::unique_ptr<ServerPaint>>::Failure(frames.Reason());
    return std::unique_ptr<ServerPaint>(
        new ServerPaint(window, content, std::move(frames).Value()));
}

void ServerPaint::PaintChanges() {
    const double startMs = NowMs();
    GlyphScene& scene = content_.Scene();
    const std::vector<::PixelRect>& ink = scene.renderer.TakeInk(scene.field);
    if (ink.empty()) return;
    Prepare();
    frames_->Paint(ink, scene.renderer);
    // The pacing keeps frames to a share of the time; here most of a frame's cost is the
    // server's, which the timing around this paint only sees once the server is done. That
    // round trip is made where the server's share could space the frames out (ServerWait).
    if (wait_.Next(startMs)) {
        frames_->WaitForServer();
        wait_.Took(NowMs(), content_.Pacing());
    }
}

void ServerPaint::PaintRegion(const QRegion& region) {
    Prepare();
    frames_->Paint(region, content_.Scene().renderer);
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
