// A picture box of the dialog that shows nothing but its back colour, inside a sunken border
// where the table gives it one.
#pragma once

#include <QColor>
#include <QFrame>
#include <cstdint>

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
