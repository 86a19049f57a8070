// Owners of the handles the system hands out (GDI objects, icons, windows, kernel objects,
// libraries): each gives its handle back the one right way when it goes, so no path forgets one.
#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

// A handle owned as a unique_ptr owns a pointer: Release gives it back.
template <typename Handle, typename Release>
using UniqueHandle = std::unique_ptr<std::remove_pointer_t<Handle>, Release>;

struct DeleteGdiObject {
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
struct DestroyIconHandle {
    void operator()(HICON icon) const { DestroyIcon(icon); }
};
struct DestroyWindowHandle {
    void operator()(HWND window) const { DestroyWindow(window); }
};
struct CloseKernelHandle {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
struct FreeModule {
    void operator()(HMODULE module) const { FreeLibrary(module); }
};
struct RemoveMemoryFonts {
    void operator()(HANDLE fonts) const { RemoveFontMemResourceEx(fonts); }
};

using UniqueBitmap = UniqueHandle<HBITMAP, DeleteGdiObject>;
using UniqueFont = UniqueHandle<HFONT, DeleteGdiObject>;
using UniqueBrush = UniqueHandle<HBRUSH, DeleteGdiObject>;
using UniqueRegion = UniqueHandle<HRGN, DeleteGdiObject>;
using UniqueIcon = UniqueHandle<HICON, DestroyIconHandle>;
using UniqueWindow = UniqueHandle<HWND, DestroyWindowHandle>;
using UniqueKernelHandle = UniqueHandle<HANDLE, CloseKernelHandle>;
using UniqueModule = UniqueHandle<HMODULE, FreeModule>;
// Fonts added from memory for this process only (AddFontMemResourceEx).
using UniqueFontResource = UniqueHandle<HANDLE, RemoveMemoryFonts>;
