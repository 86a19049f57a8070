// The saver window's frames: what they show, whichever way they are painted (the back colour,
// the desktop picture from the top-left corner, the glyphs and the maker's name over them), and
// the one interface to the two ways of painting them.
#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <utility>

#include "qtlayer/GlyphScene.h"
#include "qtlayer/QtPixels.h"
#include "qtlayer/ScreenMetrics.h"
#include "saver/SaverForm.h"
#include "x11/platform/Picture.h"

class QRegion;

class FrameContent {
public:
    // The maker's name is the form's, placed on the surface metrics describes.
    FrameContent(GlyphScene& scene, const SaverForm& form, const ScreenMetrics& metrics)
        : scene_(scene),
          form_(form),
          metrics_(metrics),
          nameColour_(FromPacked(form.Author().foreColour)) {}

    GlyphScene& Scene() const { return scene_; }

    QColor BackColour() const { return backColour_; }
    void SetBackColour(QColor colour) { backColour_ = colour; }
    // The desktop picture, or none.
    const PicturePtr& Picture() const { return picture_; }
    void SetPicture(PicturePtr picture) { picture_ = std::move(picture); }

    bool NameShown() const { return form_.Author().visible; }
    // The name's box in pixels, shown or not.
    QRect NameRect() const {
        const ::PixelRect box = form_.Author().Pixels(metrics_.scale);
        return QRect(box.left, box.top, box.width, box.height);
    }
    QString NameCaption() const { return QString::fromStdString(form_.Author().caption); }
    QColor NameColour() const { return nameColour_; }
    const FramePacing& Pacing() const { return form_.Pacing(); }

private:
    GlyphScene& scene_;
    const SaverForm& form_;
    const ScreenMetrics& metrics_;
    QColor nameColour_;
    QColor backColour_{Qt::black};
    PicturePtr picture_;
};

// How the frames reach the screen, chosen once per window: drawn on the X server (ServerPaint)
// or by Qt's painter (QtPaint), both from the window's FrameContent.
class FramePainter {
public:
    virtual ~FramePainter() = default;

    // False when frames go past Qt, which then must give the window no paint engine.
    virtual bool UsesQtPainter() const = 0;
    // Paints, at once, what changed in the glyph field since the last frame.
    virtual void PaintChanges() = 0;
    // Paints the part of the window that the window system asks for.
    virtual void PaintRegion(const QRegion& region) = 0;
};
