// The sunken border of the dialog's picture boxes: two pixels each side.
#pragma once

#include <QFrame>

inline constexpr int kSunkenBorder = 2;  // pixels, each side

inline void SetSunkenBorder(QFrame& frame) {
    frame.setFrameStyle(QFrame::Panel | QFrame::Sunken);
    frame.setLineWidth(kSunkenBorder);
}
