// Device contexts owned for as long as they are used: a memory context of our own, a window's
// from GetDC, one WM_PAINT's from BeginPaint, and an object selected into a context for a while.
// Each gives back what it took on every path.
#pragma once

#include <windows.h>

// A memory device context of our own. What is selected into it through Select goes back out
// before the context is deleted, so the objects it held can be deleted after it. An owner keeps
// those objects declared before the context, so they outlive it.
class MemoryDc {
public:
    // Compatible with the screen.
    MemoryDc() : dc_(CreateCompatibleDC(nullptr)) {}
    // Its selections undone before it goes.
    ~MemoryDc() {
        if (dc_ == nullptr) return;
        if (firstPalette_ != nullptr) SelectPalette(dc_, firstPalette_, FALSE);
        if (firstFont_ != nullptr) SelectObject(dc_, firstFont_);
        if (firstBitmap_ != nullptr) SelectObject(dc_, firstBitmap_);
        DeleteDC(dc_);
    }
    MemoryDc(const MemoryDc&) = delete;
    MemoryDc& operator=(const MemoryDc&) = delete;

    HDC Get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }
    // Selects a bitmap or a font for as long as the context lives or until the next of its kind.
    void Select(HBITMAP bitmap) { Keep(firstBitmap_, SelectObject(dc_, bitmap)); }
    void Select(HFONT font) { Keep(firstFont_, SelectObject(dc_, font)); }
    // Selects and realizes a palette.
    void Select(HPALETTE palette) {
        Keep(firstPalette_, SelectPalette(dc_, palette, FALSE));
        RealizePalette(dc_);
    }

private:
    template <typename Handle>
    static void Keep(Handle& first, Handle previous) {
        if (first == nullptr) first = previous;
    }

    HDC dc_;
    HGDIOBJ firstBitmap_ = nullptr;
    HGDIOBJ firstFont_ = nullptr;
    HPALETTE firstPalette_ = nullptr;
};

// A window's device context (the screen's for none) from GetDC, released with its owner.
class WindowDc {
public:
    explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
    ~WindowDc() {
        if (dc_ != nullptr) ReleaseDC(window_, dc_);
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;

    HDC Get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }

private:
    HWND window_;
    HDC dc_;
};

// One WM_PAINT's context from BeginPaint, ended with its owner.
class PaintDc {
public:
    explicit PaintDc(HWND window) : window_(window), dc_(BeginPaint(window, &paint_)) {}
    ~PaintDc() { EndPaint(window_, &paint_); }
    PaintDc(const PaintDc&) = delete;
    PaintDc& operator=(const PaintDc&) = delete;

    HDC Get() const { return dc_; }
    // The part to paint, in client pixels.
    const RECT& Part() const { return paint_.rcPaint; }

private:
    HWND window_;
    PAINTSTRUCT paint_{};
    HDC dc_;
};

// An object selected into a context for as long as this lives; what was there goes back after.
class Selection {
public:
    Selection(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    ~Selection() {
        if (previous_ != nullptr && previous_ != HGDI_ERROR) SelectObject(dc_, previous_);
    }
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};
