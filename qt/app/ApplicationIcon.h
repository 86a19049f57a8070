// The application icon: one 32 x 32 image in 24-bit colour, built into the program.
#pragma once

#include <QIcon>
#include <QImage>

inline constexpr int kApplicationIconSize = 32;

// The icon as an image; a null image (with one line on standard error) if it is missing.
QImage ApplicationIconImage();
QIcon ApplicationIcon();
