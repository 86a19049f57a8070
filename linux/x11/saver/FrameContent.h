// What the saver window's frames show, whichever way they are painted: the back colour, the
// desktop picture from the top-left corner, the glyphs and the maker's name over them.
#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <utility>

#include "qtlayer/QtPixels.h"
#include "x11/platform/Picture.h"
#include "qtlayer/ScreenMetrics.h"
#include "qtlayer/GlyphScene.h"
#include "saver/SaverForm.h"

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
