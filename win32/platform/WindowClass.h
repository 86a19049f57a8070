// The front end's window classes: registered once per process, however many windows of a class
// it makes, and each window's way back to the object that made it.
#pragma once

#include <windows.h>

#include <string>

#include "app/Outcome.h"
#include "win32/platform/WideText.h"

// The reason when the system refuses the class; a class already registered is fine.
inline Status RegisterWindowClass(const WNDCLASSEXW& windowClass) {
    if (RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS) {
        return Succeeded();
    }
    return Status::Failure("the window class " + Narrow(windowClass.lpszClassName) +
                           " could not be registered");
}

// The object a window was made for (CreateWindowExW's lpParam), from its window procedure: kept
// with the window at WM_NCCREATE, none before.
template <typename Object>
Object* ObjectOf(HWND window, UINT message, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    return reinterpret_cast<Object*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}
