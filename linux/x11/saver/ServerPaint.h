// The saver's frames drawn on the X server (XRenderFrames): the backdrop and the maker's name
// uploaded when they change, each frame's glyph ink composited there. Once the server holds the
// picture's pixels the window's copy keeps only its palette.
#pragma once

#include <memory>

#include "app/Outcome.h"
#include "saver/FramePacing.h"
#include "x11/platform/Picture.h"
#include "x11/saver/FrameContent.h"
#include "x11/saver/XRenderFrames.h"

class QWidget;

class ServerPaint final : public FramePainter {
public:
    // For the window on Qt's xcb platform; the reason when its frames cannot go to the server.
    static Outcome<std::unique_ptr<ServerPaint>> For(QWidget& window, FrameContent& content);

    bool UsesQtPainter() const override { return false; }
    void PaintChanges() override;
    void PaintRegion(const QRegion& region) override;

private:
    ServerPaint(QWidget& window, FrameContent& content, std::unique_ptr<XRenderFrames> frames)
        : window_(window), content_(content), frames_(std::move(frames)) {}
    // The backdrop, the back colour and the maker's name as the server should have them.
    void Prepare();

    QWidget& window_;
    FrameContent& content_;
    std::unique_ptr<XRenderFrames> frames_;
    PicturePtr pictureOnServer_;  // what the content's picture was set to once uploaded
    ServerWait wait_;
};
