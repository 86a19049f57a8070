// Window class registration.
#include "win32/platform/WindowClass.h"

#include <string>

#include "win32/platform/WideText.h"

// Registers a window class, counting one that already exists as success; lpszClassName must point
// to text, not hold an atom, because the failure message reads it.
Status RegisterWindowClass(const WNDCLASSEXW& windowClass) {
    if (RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS) {
        return Succeeded();
    }
    return Status::Failure("the window class " + Narrow(windowClass.lpszClassName) +
                           " could not be registered");
}
