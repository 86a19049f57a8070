// The saver window on Win32: the form's window operations, the message loop and the paint.
#include "win32/saver/frmMain.h"

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <optional>
#include <string>
#include <utility>

#include "snapshot/DesktopModule.h"
#include "win32/platform/ScreenGraphics.h"
#include "win32/platform/WideText.h"

namespace {

constexpr wchar_t kClassName[] = L"GlimtuckSaver";
constexpr double kMsPerSecond = 1000.0;
constexpr int kNoPeriod = 0;

struct MonitorList {
    std::vector<MonitorRect> rects;
    std::optional<std::size_t> primary;
};

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
    auto& list = *reinterpret_cast<MonitorList*>(data);
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (!GetMonitorInfoW(monitor, &info)) return TRUE;
    const RECT& r = info.rcMonitor;
    if ((info.dwFlags & MONITORINFOF_PRIMARY) != 0) list.primary = list.rects.size();
    list.rects.push_back(MonitorRect{r.left, r.top, r.right - r.left, r.bottom - r.top});
    return TRUE;
}

MonitorList Monitors() {
    MonitorList list;
    EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&list));
    if (list.rects.empty()) {
        // The virtual screen as one monitor when enumeration gives nothing.
        list.rects.push_back(MonitorRect{
            GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
            GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)});
        list.primary = 0;
    }
    return list;
}

PixelScale ScreenScale() {
    int dpiX = 0;
    int dpiY = 0;
    if (HDC screen = GetDC(nullptr)) {
        dpiX = GetDeviceCaps(screen, LOGPIXELSX);
        dpiY = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
    }
    return PixelScale::FromDpi(dpiX, dpiY);
}

RECT RectOf(const PixelRect& r) {
    return RECT{r.left, r.top, r.left + r.width, r.top + r.height};
}

COLORREF FromPacked(int32_t packed) {
    // Packed colours are red in the low byte, as COLORREF is.
    return static_cast<COLORREF>(packed) & 0xFFFFFF;
}

// The window's default face: the system's message font (Tahoma 8 pt on a classic desktop).
HFONT MessageFont() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
        return CreateFontIndirectW(&metrics.lfMessageFont);
    }
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// DwmFlush where the system has it; never a dependency of the program.
void FlushComposition() {
    using Flush = HRESULT(WINAPI*)();
    static HMODULE dwm = LoadLibraryW(L"dwmapi.dll");
    if (dwm == nullptr) return;
    if (auto flush =
            reinterpret_cast<Flush>(reinterpret_cast<void*>(GetProcAddress(dwm, "DwmFlush")))) {
        flush();
    }
}

}  // namespace

SaverWindowGdi::SaverWindowGdi(HINSTANCE instance, Variables& variables, PointerCounter& pointer,
                               WarningSink warn)
    : scale_(ScreenScale()),
      font_(instance),
      sizes_(font_, scale_),
      field_(variables, *this, sizes_, random_, clock_, warn),
      form_(*this, *this, *this, variables, pointer, field_, warn),
      painter_(scale_) {
    const MonitorList list = Monitors();
    monitors_ = list.rects;
    area_ = CoveringArea(monitors_);
    const PixelPoint corner = ::NameCorner(monitors_, list.primary);
    nameCorner_ = corner;
    QueryPerformanceFrequency(&frequency_);

    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = Procedure;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kClassName;
    RegisterClassExW(&wc);
    // A tool window has no task-bar button; topmost comes from the run path.
    window_ =
        CreateWindowExW(WS_EX_TOOLWINDOW, kClassName, L"Glimtuck", WS_POPUP, area_.left, area_.top,
                        area_.width, area_.height, nullptr, nullptr, instance, this);

    HDC screen = GetDC(window_);
    backDc_ = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = std::max(1, area_.width);
    info.bmiHeader.biHeight = -std::max(1, area_.height);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    backBitmap_ = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (backBitmap_ != nullptr && bits != nullptr) {
        backPixels_ = Canvas{static_cast<uint32_t*>(bits), std::max(1, area_.width),
                             std::max(1, area_.height), std::max(1, area_.width)};
    }
    ReleaseDC(window_, screen);
    backPrevious_ = SelectObject(backDc_, backBitmap_);
    labelFont_ = MessageFont();
    RenderAll();
}

SaverWindowGdi::~SaverWindowGdi() {
    SetPicture(nullptr);
    if (window_ != nullptr) DestroyWindow(window_);
    if (backDc_ != nullptr) {
        SelectObject(backDc_, backPrevious_);
        DeleteDC(backDc_);
    }
    if (backBitmap_ != nullptr) DeleteObject(backBitmap_);
    if (labelFont_ != nullptr) DeleteObject(labelFont_);
}

int SaverWindowGdi::RunEvents() {
#ifdef GLIMTUCK_TICK_COUNTER
    benchStartMs_ = MonotonicMs();
    wchar_t seconds[16] = {};
    if (GetEnvironmentVariableW(L"GLIMTUCK_BENCH_SECONDS", seconds, 16) > 0) {
        benchEnd_.Start(static_cast<int>(std::wcstol(seconds, nullptr, 10) * kMsPerSecond),
                        kNoPeriod);
    }
#endif
    // Frames first: a tick that takes its whole period must not starve them.
    while (!ended_) {
#ifdef GLIMTUCK_TICK_COUNTER
        const HANDLE handles[] = {frame_.Handle(), tick_.Handle(), benchEnd_.Handle()};
#else
        const HANDLE handles[] = {frame_.Handle(), tick_.Handle()};
#endif
        const DWORD count = static_cast<DWORD>(std::size(handles));
#ifdef GLIMTUCK_TICK_COUNTER
        const double waitStart = MonotonicMs();
#endif
        const DWORD woken =
            MsgWaitForMultipleObjectsEx(count, handles, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
#ifdef GLIMTUCK_TICK_COUNTER
        bench_.waitMs += MonotonicMs() - waitStart;
        ++bench_.waits;
        const double woke = MonotonicMs();
#endif
        if (woken == WAIT_OBJECT_0) {
            form_.Frame();
#ifdef GLIMTUCK_TICK_COUNTER
            bench_.frameMs += MonotonicMs() - woke;
            ++bench_.frames;
#endif
        } else if (woken == WAIT_OBJECT_0 + 1) {
            form_.Timer1_Timer();
#ifdef GLIMTUCK_TICK_COUNTER
            bench_.tickMs += MonotonicMs() - woke;
#endif
#ifdef GLIMTUCK_TICK_COUNTER
        } else if (woken == WAIT_OBJECT_0 + 2) {
            ReportTicks();
#endif
        } else if (woken == WAIT_OBJECT_0 + count) {
            ProcessPendingEvents();
#ifdef GLIMTUCK_TICK_COUNTER
            bench_.messageMs += MonotonicMs() - woke;
#endif
        } else {
            break;  // a handle went bad: nothing would wake us again
        }
    }
    return status_;
}

LRESULT CALLBACK SaverWindowGdi::Procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(l);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<SaverWindowGdi*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr || self->window_ != window) return DefWindowProcW(window, message, w, l);
    return self->Handle(message, w, l);
}

LRESULT SaverWindowGdi::Handle(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
        case WM_CHAR:  // only keys that produce a character; Escape and Enter do
            form_.Form_KeyPress();
            return 0;
        case WM_MOUSEMOVE:
            form_.Form_MouseMove();
            return 0;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP:
            form_.Form_MouseUp();
            return 0;
        case WM_XBUTTONUP:
            form_.Form_MouseUp();
            return TRUE;
        case WM_CLOSE:
            form_.Form_Unload();
            return 0;
        case WM_SYSCOMMAND:
            if ((w & 0xFFF0) == SC_CLOSE) {
                form_.Form_Unload();
                return 0;
            }
            // No second saver over this one.
            if ((w & 0xFFF0) == SC_SCREENSAVE) return 0;
            break;
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(window_, &ps);
            const RECT& r = ps.rcPaint;
            BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, backDc_, r.left, r.top,
                   SRCCOPY);
            EndPaint(window_, &ps);
            return 0;
        }
        default:
            break;
    }
    return DefWindowProcW(window_, message, w, l);
}

void SaverWindowGdi::Show() {
    if (IsWindowVisible(window_)) return;
    ShowWindow(window_, SW_SHOWNA);
    UpdateWindow(window_);
}

void SaverWindowGdi::Hide() {
    ShowWindow(window_, SW_HIDE);
}

bool SaverWindowGdi::SetTopmost() {
    return SetWindowPos(window_, HWND_TOPMOST, 0, 0, 0, 0,
                        SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE) != 0;
}

void SaverWindowGdi::SetBackColour(int32_t packedColour) {
    backColour_ = FromPacked(packedColour);
    RenderAll();
}

void SaverWindowGdi::SetPicture(PictureRef picture) {
    // The bitmap leaves our context before its picture may delete it.
    if (pictureDc_ != nullptr) {
        SelectObject(pictureDc_, picturePrevious_);
        if (picturePalettePrevious_ != nullptr) {
            SelectPalette(pictureDc_, static_cast<HPALETTE>(picturePalettePrevious_), FALSE);
        }
        DeleteDC(pictureDc_);
        pictureDc_ = nullptr;
        picturePalettePrevious_ = nullptr;
    }
    picture_ = std::move(picture);  // releases the earlier one
    pictureSize_ = SIZE{};
    HBITMAP bitmap = picture_ ? PictureBitmap(picture_) : nullptr;
    if (bitmap == nullptr) return;
    BITMAP info{};
    if (GetObjectW(bitmap, sizeof(info), &info) == 0) return;
    pictureDc_ = CreateCompatibleDC(backDc_);
    if (pictureDc_ == nullptr) return;
    if (HPALETTE palette = PicturePalette(picture_)) {
        picturePalettePrevious_ = SelectPalette(pictureDc_, palette, FALSE);
        RealizePalette(pictureDc_);
    }
    picturePrevious_ = SelectObject(pictureDc_, bitmap);
    pictureSize_ = SIZE{info.bmWidth, info.bmHeight};
}

Status SaverWindowGdi::TakeSnapshot() {
    GdiGraphics layer;
    PictureRef picture = SnapDesktop(layer);
    if (!picture || PictureBitmap(picture) == nullptr) {
        return Status::Failure("the desktop could not be copied");
    }
    SetPicture(std::move(picture));
    RenderAll();
    return Succeeded();
}

bool SaverWindowGdi::WaitUntilShown() {
    if (!IsWindowVisible(window_)) return false;
    RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    GdiFlush();
    FlushComposition();
    return true;
}

void SaverWindowGdi::PointerVisibilityChanged(bool visible) {
    ShowCursor(visible ? TRUE : FALSE);
}

void SaverWindowGdi::StartTimer(int intervalMs) {
    tick_.Start(intervalMs, intervalMs);
}

void SaverWindowGdi::StopTimer() {
    tick_.Stop();
}

void SaverWindowGdi::ProcessPendingEvents() {
#ifdef GLIMTUCK_TICK_COUNTER
    const double start = MonotonicMs();
    ++bench_.peeks;
#endif
    MSG message;
    while (!ended_ && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            form_.Form_Unload();
            break;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
#ifdef GLIMTUCK_TICK_COUNTER
    bench_.peekMs += MonotonicMs() - start;
#endif
}

void SaverWindowGdi::RequestFrame(int delayMs) {
    frame_.Start(delayMs, kNoPeriod);
}

void SaverWindowGdi::PaintFrame() {
    const std::vector<PixelRect>& damage =
        painter_.TakeDamage(field_, PixelSize{area_.width, area_.height});
    if (damage.empty()) return;
#ifdef GLIMTUCK_TICK_COUNTER
    const double t0 = MonotonicMs();
#endif
    // The back colour alone is filled in memory with the glyphs: one GDI fill per part costs
    // more under Wine than the pixels themselves.
    const uint32_t backPixel = (static_cast<uint32_t>(GetRValue(backColour_)) << 16) |
                               (static_cast<uint32_t>(GetGValue(backColour_)) << 8) |
                               GetBValue(backColour_);
    if (pictureDc_ != nullptr) {
        for (const PixelRect& d : damage)
            RenderBackdrop(RectOf(d));
        GdiFlush();  // the backdrop lands before the glyphs go over it
    }
#ifdef GLIMTUCK_TICK_COUNTER
    const double t1 = MonotonicMs();
#endif
    painter_.PaintDamage(backPixels_, damage, pictureDc_ == nullptr ? &backPixel : nullptr);
#ifdef GLIMTUCK_TICK_COUNTER
    const double t2 = MonotonicMs();
#endif
    const RECT label = LabelBox();
    RECT bounds = RectOf(damage.front());
    for (const PixelRect& d : damage) {
        const RECT r = RectOf(d);
        if (r.left < label.right && label.left < r.right && r.top < label.bottom &&
            label.top < r.bottom) {
            RenderLabel(r);
        }
        bounds.left = std::min(bounds.left, r.left);
        bounds.top = std::min(bounds.top, r.top);
        bounds.right = std::max(bounds.right, r.right);
        bounds.bottom = std::max(bounds.bottom, r.bottom);
    }
    // At once, so the places just taken as painted are painted before the next tick: one copy
    // clipped to the damage, as under Wine each copy to the window is a trip through its surface.
    HDC dc = GetDC(window_);
    HRGN clip = DamageRegion(damage, bounds);
    if (clip != nullptr) {
        SelectClipRgn(dc, clip);
        BitBlt(dc, bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top,
               backDc_, bounds.left, bounds.top, SRCCOPY);
        SelectClipRgn(dc, nullptr);
        DeleteObject(clip);
    } else {
        for (const PixelRect& d : damage)
            BitBlt(dc, d.left, d.top, d.width, d.height, backDc_, d.left, d.top, SRCCOPY);
    }
    ReleaseDC(window_, dc);
    GdiFlush();
#ifdef GLIMTUCK_TICK_COUNTER
    const double t3 = MonotonicMs();
    bench_.renderMs += t1 - t0;
    bench_.glyphMs += t2 - t1;
    bench_.blitMs += t3 - t2;
    bench_.rects += static_cast<long long>(damage.size());
    for (const PixelRect& d : damage)
        bench_.pixels += static_cast<long long>(d.width) * d.height;
    if (GetEnvironmentVariableW(L"GLIMTUCK_PROBE_FLUSH", nullptr, 0) > 0) {
        // Wine copies a window's pixels to X when the thread next waits: time that here.
        MsgWaitForMultipleObjectsEx(0, nullptr, 0, QS_ALLINPUT, 0);
        bench_.surfaceFlushMs += MonotonicMs() - t3;
    }
#endif
}

HRGN SaverWindowGdi::DamageRegion(const std::vector<PixelRect>& damage, const RECT& bounds) {
    // The damage comes in bands of rows, left to right, never overlapping: a region as it is.
    regionData_.resize(sizeof(RGNDATAHEADER) + damage.size() * sizeof(RECT));
    auto* data = reinterpret_cast<RGNDATA*>(regionData_.data());
    data->rdh.dwSize = sizeof(RGNDATAHEADER);
    data->rdh.iType = RDH_RECTANGLES;
    data->rdh.nCount = static_cast<DWORD>(damage.size());
    data->rdh.nRgnSize = static_cast<DWORD>(damage.size() * sizeof(RECT));
    data->rdh.rcBound = bounds;
    auto* rects = reinterpret_cast<RECT*>(data->Buffer);
    for (size_t i = 0; i < damage.size(); ++i)
        rects[i] = RectOf(damage[i]);
    return ExtCreateRegion(nullptr, static_cast<DWORD>(regionData_.size()), data);
}

RECT SaverWindowGdi::LabelBox() const {
    const AuthorLabel& label = form_.Author();
    if (!label.visible) return RECT{};
    return RectOf(label.Pixels(scale_));
}

void SaverWindowGdi::Repaint() {
    painter_.TakeDamage(field_, PixelSize{area_.width, area_.height});
    RenderAll();
    InvalidateRect(window_, nullptr, FALSE);
}

void SaverWindowGdi::RenderAll() {
    Render(RECT{0, 0, area_.width, area_.height});
}

void SaverWindowGdi::Render(const RECT& part) {
    RenderBackdrop(part);
    GdiFlush();  // the backdrop lands before the glyphs go over it
    painter_.Paint(backPixels_,
                   PixelRect{part.left, part.top, part.right - part.left, part.bottom - part.top},
                   field_);
    RenderLabel(part);
}

void SaverWindowGdi::RenderBackdrop(const RECT& part) {
    if (backDc_ == nullptr) return;
    // The picture unscaled, its origin at the primary monitor's, as the desktop context's is;
    // the back colour wherever it does not reach.
    const RECT pictureArea{-area_.left, -area_.top, -area_.left + pictureSize_.cx,
                           -area_.top + pictureSize_.cy};
    RECT shown{};
    const bool hasPicture = pictureDc_ != nullptr && IntersectRect(&shown, &pictureArea, &part);
    if (!hasPicture || !EqualRect(&shown, &part)) {
        SetBkColor(backDc_, backColour_);
        ExtTextOutW(backDc_, 0, 0, ETO_OPAQUE, &part, nullptr, 0, nullptr);
    }
    if (hasPicture) {
        BitBlt(backDc_, shown.left, shown.top, shown.right - shown.left, shown.bottom - shown.top,
               pictureDc_, shown.left - pictureArea.left, shown.top - pictureArea.top, SRCCOPY);
    }
}

void SaverWindowGdi::RenderLabel(const RECT& part) {
    // The maker's name above the glyphs.
    const AuthorLabel& label = form_.Author();
    if (backDc_ == nullptr || !label.visible) return;
    RECT box = LabelBox();
    RECT cut;
    if (!IntersectRect(&cut, &box, &part)) return;
    const int saved = SaveDC(backDc_);
    IntersectClipRect(backDc_, cut.left, cut.top, cut.right, cut.bottom);
    SelectObject(backDc_, labelFont_);
    SetBkMode(backDc_, TRANSPARENT);
    SetTextColor(backDc_, FromPacked(label.foreColour));
    const std::wstring caption = Widen(label.caption);
    DrawTextW(backDc_, caption.c_str(), static_cast<int>(caption.size()), &box,
              DT_LEFT | DT_TOP | DT_NOPREFIX | DT_SINGLELINE);
    RestoreDC(backDc_, saved);
}

double SaverWindowGdi::RefreshRateHz() const {
    HDC dc = GetDC(nullptr);
    const int hz = dc != nullptr ? GetDeviceCaps(dc, VREFRESH) : 0;
    if (dc != nullptr) ReleaseDC(nullptr, dc);
    // 0 and 1 stand for the hardware's default rate: unknown.
    return hz > 1 ? hz : 0.0;
}

double SaverWindowGdi::MonotonicMs() const {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) * kMsPerSecond /
           static_cast<double>(frequency_.QuadPart);
}

void SaverWindowGdi::GrabInput() {
    SetForegroundWindow(window_);
    SetActiveWindow(window_);
    SetFocus(window_);
}

void SaverWindowGdi::EndProgram(int status) {
    ended_ = true;
    status_ = status;
    frame_.Stop();
    ShowWindow(window_, SW_HIDE);
}

#ifdef GLIMTUCK_TICK_COUNTER
// Benchmark builds only: ticks and CPU time since the run path ended, then the normal unload.
void SaverWindowGdi::ReportTicks() {
    const double seconds = (MonotonicMs() - benchStartMs_) / kMsPerSecond;
    const auto ticks = static_cast<long long>(form_.TickCount());
    const std::string line =
        "glimtuck-bench ticks=" + std::to_string(ticks) + " seconds=" + std::to_string(seconds) +
        " ticks_per_second=" + std::to_string(ticks / seconds) +
        " high_resolution=" + std::to_string(tick_.HighResolution()) +
        " waits=" + std::to_string(bench_.waits) + " wait_ms=" + std::to_string(bench_.waitMs) +
        " tick_ms=" + std::to_string(bench_.tickMs) + " peeks=" + std::to_string(bench_.peeks) +
        " peek_ms=" + std::to_string(bench_.peekMs) + " frames=" + std::to_string(bench_.frames) +
        " frame_ms=" + std::to_string(bench_.frameMs) +
        " frame_cost_ms=" + std::to_string(form_.Pacing().CostMs()) +
        " message_ms=" + std::to_string(bench_.messageMs) +
        " rects=" + std::to_string(bench_.rects) + " pixels=" + std::to_string(bench_.pixels) +
        " render_ms=" + std::to_string(bench_.renderMs) +
        " glyph_ms=" + std::to_string(bench_.glyphMs) +
        " blit_ms=" + std::to_string(bench_.blitMs) +
        " gdiflush_ms=" + std::to_string(bench_.gdiFlushMs) +
        " surfaceflush_ms=" + std::to_string(bench_.surfaceFlushMs) + "\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), line.data(), static_cast<DWORD>(line.size()),
              &written, nullptr);
    form_.Form_Unload();
}
#endif
