// The desktop snapshot on Windows: SnapDesktop over the real GDI and OLE layer, and COM on the
// thread for as long as the picture, an OLE object, is needed.
#pragma once

#include "app/Outcome.h"
#include "ports/GraphicsLayer.h"
#include "saver/DesktopModule.h"

// A picture of the whole desktop that holds a bitmap; or the reason there is none.
Outcome<PictureRef> SnapDesktop();

// COM on this thread, for as long as its owner lives.
class ComApartment {
public:
    ComApartment() = default;
    ~ComApartment();
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

    // Enters a single-threaded apartment; the reason when COM does not start.
    Status Start();

private:
    bool started_ = false;
};
