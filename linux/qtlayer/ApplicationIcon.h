// The application icon: one 32 x 32 image in 24-bit colour, built into the program.
#pragma once

#include <QIcon>
#include <QImage>

#include "app/Warning.h"

inline constexpr int kApplicationIconSize = 32;

// The icon as an image; a null image (and a warning) if it is missing.
QImage ApplicationIconImage(const WarningSink& warn);
QIcon ApplicationIcon(const WarningSink& warn);
