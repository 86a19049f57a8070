// The dialog's picture box with the gradient image, its inner area exactly the image. Mouse
// positions are handed on in image pixels, with the Button and Shift codes the form takes.
#pragma once

#include <QFrame>
#include <QImage>
#include <cstdint>
#include <functional>

#include "settings/Gradient.h"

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
    QImage image_;
};
