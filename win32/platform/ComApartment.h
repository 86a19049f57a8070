// COM on this thread, for as long as its owner lives: the desktop snapshot's picture is an OLE
// object.
#pragma once

#include "app/Outcome.h"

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
