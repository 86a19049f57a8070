// The floor of the Windows build's measurement under Wine: a plain Win32 client doing a saver
// frame's work in memory. A full-screen window over a 32-bit DIB; 100 premultiplied sprites of
// the glyphs' mean ink box at the defaults; every 51 ms each sprite hops, its old and new boxes
// are filled with the back colour and the sprites meeting them blended in (paint/Canvas), and
// only those boxes are copied to the window.
// Usage: wine glimtuck_wine_sprites.exe [seconds]; prints the same report line as the saver.
#include <windows.h>

#include <timeapi.h>  // after windows.h, which it needs

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "paint/Canvas.h"

namespace {

// Measures the ticks and CPU time of a window whose sprites hop about on a memory canvas. wmain
// makes the window, the canvas and the sprite pictures first, then starts the clocks and a
// periodic timer. On each tick it moves the sprites, noting their old and new boxes, rebuilds
// those boxes on the canvas and copies them to the window. The canvas holds the full picture
// throughout, so the window is never read back.
constexpr int kSprites = 100;
// The mean ink box of the glyphs at the default size (30 points at 96 DPI).
constexpr int kSpriteWidth = 29;
constexpr int kSpriteHeight = 28;
constexpr int kLooks = 16;
constexpr int kHop = 40;
constexpr LONG kIntervalMs = 51;
constexpr uint32_t kBack = 0x800000;  // dark red, as 0x00RRGGBB

double CpuSeconds() {
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    const auto seconds = [](const FILETIME& t) {
        // FILETIME counts units of 100 ns, so 2,500,000 of them divided by 1e7 is 0.25 s.
        return static_cast<double>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) |
                                   t.dwLowDateTime) /
               1e7;
    };
    return seconds(kernel) + seconds(user);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    // Claims the erase is done, so the system does not paint a background over the picture.
    if (message == WM_ERASEBKGND) return 1;
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        // The pair draws nothing but marks the window as valid; without it WM_PAINT would keep
        // coming back.
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProcW(window, message, w, l);
}

// Soft discs in a few colours, premultiplied.
std::vector<std::vector<uint32_t>> MakeLooks(std::mt19937& random) {
    std::vector<std::vector<uint32_t>> looks;
    for (int k = 0; k < kLooks; ++k) {
        std::vector<uint32_t> pixels(size_t(kSpriteWidth) * kSpriteHeight);
        const uint32_t colour = random() & 0xffffff;
        for (int y = 0; y < kSpriteHeight; ++y) {
            for (int x = 0; x < kSpriteWidth; ++x) {
                const int dx = x - kSpriteWidth / 2, dy = y - kSpriteHeight / 2;
                // Alpha falls with the squared distance from the centre and reaches 0 at 14
                // pixels, as 14 * 14 is 196. Seven pixels to the side, 49 * 255 / 196 gives 63, so
                // alpha is 192. The corners lie further out and would go negative without the
                // clamp.
                const auto a = uint32_t(std::clamp(255 - (dx * dx + dy * dy) * 255 / 196, 0, 255));
                // Scaled by alpha, so no component exceeds it: 200 at alpha 192 becomes 150.
                const uint32_t r = ((colour >> 16) & 255) * a / 255,
                               g = ((colour >> 8) & 255) * a / 255, b = (colour & 255) * a / 255;
                pixels[size_t(y) * kSpriteWidth + x] = a << 24 | r << 16 | g << 8 | b;
            }
        }
        looks.push_back(std::move(pixels));
    }
    return looks;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    // An argument wins over the environment variable, and 10 is the fallback. Text that is no
    // number reads as 0 and is raised to 1.
    int seconds = argc > 1 ? std::max(1, _wtoi(argv[1])) : 10;
    wchar_t text[16] = {};
    if (argc <= 1 && GetEnvironmentVariableW(L"GLIMTUCK_BENCH_SECONDS", text, 16) > 0)
        seconds = std::max(1, _wtoi(text));
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);

    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"GlimtuckWineSprites";
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    RegisterClassW(&windowClass);
    HWND window =
        CreateWindowExW(WS_EX_TOPMOST, windowClass.lpszClassName, L"sprites", WS_POPUP | WS_VISIBLE,
                        0, 0, width, height, nullptr, nullptr, windowClass.hInstance, nullptr);
    if (window == nullptr) return 1;

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // Negative for a top-down bitmap: row 0 comes first in memory, as the canvas's y needs. A
    // positive height would turn the picture upside down.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screen = GetDC(window);
    HBITMAP dib = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC memory = CreateCompatibleDC(screen);
    if (dib == nullptr || memory == nullptr || bits == nullptr) return 1;
    SelectObject(memory, dib);
    // The last width is the row stride in pixels; rows of 32-bit pixels need no padding.
    const Canvas canvas{static_cast<uint32_t*>(bits), width, height, width};
    Fill(canvas, canvas.Bounds(), kBack);
    // The one full copy; later frames touch only the damaged boxes, so the back colour must be on
    // the window already.
    BitBlt(screen, 0, 0, width, height, memory, 0, 0, SRCCOPY);
    ReleaseDC(window, screen);

    // A fixed seed, so runs on the same screen size get the same colours, places and hops.
    std::mt19937 random(1);
    const std::vector<std::vector<uint32_t>> looks = MakeLooks(random);
    struct Placed {
        int x, y, look;
    };
    std::vector<Placed> placed(kSprites);
    for (Placed& p : placed) {
        p = {int(random() % uint32_t(width - kSpriteWidth)),
             int(random() % uint32_t(height - kSpriteHeight)), int(random() % kLooks)};
    }

    timeBeginPeriod(1);
    // Auto-reset: a wake uses up the signal, and periods missed during a slow frame merge into one
    // tick.
    HANDLE timer = CreateWaitableTimerW(nullptr, FALSE, nullptr);
    LARGE_INTEGER due;
    // Negative means relative to now, in units of 100 ns: 51 ms is -510,000.
    due.QuadPart = -kIntervalMs * 10000LL;
    SetWaitableTimer(timer, &due, kIntervalMs, nullptr, nullptr, FALSE);

    std::fprintf(stderr, "glimtuck-bench start\n");
    std::fflush(stderr);
    // Read after the set-up, so making the window and the sprites is not charged to the run.
    const double startCpu = CpuSeconds();
    LARGE_INTEGER frequency, start, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    const long long endCount = start.QuadPart + frequency.QuadPart * seconds;
    long long ticks = 0;
    std::vector<PixelRect> damage;
    for (;;) {
        const DWORD woken =
            MsgWaitForMultipleObjectsEx(1, &timer, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        // One handle is waited on, so index 1 means messages. They are handled without counting a
        // tick or moving a sprite.
        if (woken == WAIT_OBJECT_0 + 1) {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&message);
            continue;
        }
        QueryPerformanceCounter(&now);
        // Tested before the count, so the wake that ends the run adds no tick.
        if (now.QuadPart >= endCount) break;
        ++ticks;
        damage.clear();
        // All sprites move before anything is drawn, so each box is rebuilt from final positions.
        // Two boxes per sprite make 200 a frame.
        for (Placed& p : placed) {
            damage.push_back({p.x, p.y, kSpriteWidth, kSpriteHeight});
            // The remainder of 81 is 0 to 80, so a hop is -40 to 40. From x = 10 a remainder of 5
            // gives -25, which the clamp turns into 0.
            p.x = std::clamp(p.x + int(random() % (2 * kHop + 1)) - kHop, 0, width - kSpriteWidth);
            p.y =
                std::clamp(p.y + int(random() % (2 * kHop + 1)) - kHop, 0, height - kSpriteHeight);
            damage.push_back({p.x, p.y, kSpriteWidth, kSpriteHeight});
        }
        HDC dc = GetDC(window);
        for (const PixelRect& r : damage) {
            // Boxes may overlap. Starting each from the back colour keeps a translucent sprite
            // from being blended twice over the same pixels.
            Fill(canvas, r, kBack);
            // The same order for every box, so overlapping sprites stack alike on both sides of a
            // box's edge.
            for (const Placed& p : placed) {
                const PixelRect at{p.x, p.y, kSpriteWidth, kSpriteHeight};
                if (!at.Intersects(r)) continue;
                // Clipped to r, since pixels outside it were not refilled and may already hold
                // this sprite.
                Blend(canvas,
                      ConstCanvas(looks[size_t(p.look)].data(), kSpriteWidth, kSpriteHeight,
                                  kSpriteWidth),
                      PixelPoint{p.x, p.y}, r);
            }
            BitBlt(dc, r.left, r.top, r.width, r.height, memory, r.left, r.top, SRCCOPY);
        }
        ReleaseDC(window, dc);
    }
    QueryPerformanceCounter(&now);
    const double elapsed = static_cast<double>(now.QuadPart - start.QuadPart) /
                           static_cast<double>(frequency.QuadPart);
    std::fprintf(stderr,
                 "glimtuck-bench ticks=%lld seconds=%.3f ticks_per_second=%.1f cpu_seconds=%.3f\n",
                 ticks, elapsed, static_cast<double>(ticks) / elapsed, CpuSeconds() - startCpu);
    std::fflush(stderr);
    timeEndPeriod(1);
    DestroyWindow(window);
    return 0;
}
