// The dialog's two colour picture boxes: the gradient the user picks from, and the swatches that
// show nothing but a back colour; both inside the sunken border the table gives them.
#pragma once

#include <QColor>
#include <QFrame>
#include <QImage>
#include <cstdint>
#include <functional>

#include "settings/Gradient.h"
#include "settings/GradientView.h"

// The sunken border of the dialog's picture boxes: two pixels each side.
inline constexpr int kSunkenBorder = 2;  // pixels, each side

// The picture box with the gradient image, its inner area exactly the image as the core shows it
// at the dialog's density (the image itself at 96 logical DPI; Qt enlarges it further by the
// screen's device pixel ratio). Mouse positions are handed on in image pixels, through the same
// mapping, with the Button and Shift codes the form takes.
class GradientBox : public QFrame {
    Q_OBJECT

public:
    GradientBox(QWidget* parent, const GradientPixels& pixels, bool sunkenBorder);

    std::function<void(int16_t button, int16_t shift, double x, double y)> onMouseDown;
    std::function<void(int16_t button, int16_t shift, double x, double y)> onMouseMove;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // The image pixel under a point of the box, in its own coordinates.
    QPointF ImagePoint(const QPointF& at) const;

    GradientView view_;
    QImage image_;
};

// A picture box that shows nothing but its back colour.
class ColourSwatch : public QFrame {
    Q_OBJECT

public:
    ColourSwatch(QWidget* parent, bool sunkenBorder);
    void SetBackColour(int32_t packed);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor backColour_;
};
