// Brings a shown window's painting onto the X server before anything reads the screen back,
// without delivering timer ticks or user input.
#pragma once

#include <chrono>

#include "app/Outcome.h"

class QWidget;

// Waits (at most limit) until the window is exposed, paints it now and makes sure the server
// has drawn it. A failure when the window is not shown or did not become exposed in time.
Status PaintAndSync(QWidget& window, std::chrono::milliseconds limit);
