// The saver's frames painted by Qt: the damaged rows repainted at once, each rectangle from the
// backdrop up, the maker's name last.
#pragma once

#include "x11/saver/FrameContent.h"

class QWidget;

class QtPaint final : public FramePainter {
public:
    QtPaint(QWidget& window, const FrameContent& content) : window_(window), content_(content) {}

    bool UsesQtPainter() const override { return true; }
    void PaintChanges() override;
    // Only from the window's paint event.
    void PaintRegion(const QRegion& region) override;

private:
    QWidget& window_;
    const FrameContent& content_;
};
