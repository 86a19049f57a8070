// Brings a shown window's painting onto the X server before anything reads the screen back,
// without delivering timer ticks or user input.
#pragma once

#include <chrono>

class QWidget;

// Waits (at most limit) until the window is exposed, paints it now and makes sure the server
// has drawn it. False when the window never became exposed.
bool PaintAndSync(QWidget& window, std::chrono::milliseconds limit);
