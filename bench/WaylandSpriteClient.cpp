// The floor of the Wayland whole-process measurement: a bare wayland-client doing a saver
// frame's work in its own shared memory. One full-screen overlay layer surface, two buffers;
// every 51 ms each of 100 premultiplied sprites of the glyphs' mean ink box hops, and only the
// changed boxes are filled, blended (paint/Canvas, as the saver does) and sent as damage, no
// faster than the compositor's frame callbacks. A buffer a frame behind copies what it missed
// from the one on the screen.
// Usage: glimtuck_wayland_sprites [seconds]; prints the same report lines as the saver.
#include <poll.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "paint/Canvas.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"

namespace {

constexpr int kSprites = 100;
// The mean ink box of a changed glyph at the defaults (30 points at 96 dpi): the saver's report
// gives about 640 ink pixels a box.
constexpr int kSpriteSide = 25;
constexpr int kHop = 40;
constexpr auto kInterval = std::chrono::milliseconds(51);
constexpr uint32_t kBack = 0xFF800000;

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
           usage.ru_stime.tv_usec / 1e6;
}

struct Client {
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    zwlr_layer_shell_v1* layers = nullptr;
    int width = 0;
    int height = 0;
    bool configured = false;
    bool framePending = false;
};

struct Buffer {
    wl_buffer* buffer = nullptr;
    Canvas pixels;
    bool busy = false;
    std::vector<PixelRect> stale;  // changed by commits since it was painted
};

const wl_registry_listener kRegistry = {
    [](void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
        auto* c = static_cast<Client*>(data);
        if (std::strcmp(interface, wl_compositor_interface.name) == 0)
            c->compositor = static_cast<wl_compositor*>(
                wl_registry_bind(registry, name, &wl_compositor_interface, 4));
        else if (std::strcmp(interface, wl_shm_interface.name) == 0)
            c->shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
        else if (std::strcmp(interface, zwlr_layer_shell_v1_interface.name) == 0)
            c->layers = static_cast<zwlr_layer_shell_v1*>(
                wl_registry_bind(registry, name, &zwlr_layer_shell_v1_interface, 1));
    },
    [](void*, wl_registry*, uint32_t) {},
};

const zwlr_layer_surface_v1_listener kLayer = {
    [](void* data, zwlr_layer_surface_v1* layer, uint32_t serial, uint32_t w, uint32_t h) {
        auto* c = static_cast<Client*>(data);
        zwlr_layer_surface_v1_ack_configure(layer, serial);
        c->width = static_cast<int>(w);
        c->height = static_cast<int>(h);
        c->configured = true;
    },
    [](void*, zwlr_layer_surface_v1*) { std::exit(1); },
};

const wl_buffer_listener kRelease = {
    [](void* data, wl_buffer*) { static_cast<Buffer*>(data)->busy = false; },
};

const wl_callback_listener kFrame = {
    [](void* data, wl_callback* callback, uint32_t) {
        static_cast<Client*>(data)->framePending = false;
        wl_callback_destroy(callback);
    },
};

bool MakeBuffer(const Client& c, Buffer& b) {
    const int stride = c.width * 4;
    const size_t size = static_cast<size_t>(stride) * static_cast<size_t>(c.height);
    const int fd = memfd_create("glimtuck-floor", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, static_cast<off_t>(size)) != 0) return false;
    void* data = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (data == MAP_FAILED) return false;
    wl_shm_pool* pool = wl_shm_create_pool(c.shm, fd, static_cast<int32_t>(size));
    b.buffer =
        wl_shm_pool_create_buffer(pool, 0, c.width, c.height, stride, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    close(fd);
    wl_buffer_add_listener(b.buffer, &kRelease, &b);
    b.pixels = Canvas{static_cast<uint32_t*>(data), c.width, c.height, c.width};
    Fill(b.pixels, b.pixels.Bounds(), kBack);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) return 1;
    Client c;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistry, &c);
    wl_display_roundtrip(display);
    if (c.compositor == nullptr || c.shm == nullptr || c.layers == nullptr) return 1;

    wl_surface* surface = wl_compositor_create_surface(c.compositor);
    zwlr_layer_surface_v1* layer = zwlr_layer_shell_v1_get_layer_surface(
        c.layers, surface, nullptr, ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "glimtuck-floor");
    zwlr_layer_surface_v1_set_size(layer, 0, 0);
    zwlr_layer_surface_v1_set_anchor(
        layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                   ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
    zwlr_layer_surface_v1_set_exclusive_zone(layer, -1);
    zwlr_layer_surface_v1_add_listener(layer, &kLayer, &c);
    wl_surface_commit(surface);
    while (!c.configured && wl_display_dispatch(display) >= 0) {
    }
    if (!c.configured || c.width < kSpriteSide || c.height < kSpriteSide) return 1;
    Buffer buffers[2];
    for (Buffer& b : buffers)
        if (!MakeBuffer(c, b)) return 1;

    // The sprites: soft discs in a few colours, premultiplied.
    std::mt19937 random(1);
    std::vector<std::vector<uint32_t>> looks;
    for (int k = 0; k < 16; ++k) {
        std::vector<uint32_t> pixels(kSpriteSide * kSpriteSide);
        const uint32_t colour = random() & 0xffffff;
        const int r2 = kSpriteSide * kSpriteSide / 4;
        for (int y = 0; y < kSpriteSide; ++y)
            for (int x = 0; x < kSpriteSide; ++x) {
                const int dx = x - kSpriteSide / 2, dy = y - kSpriteSide / 2;
                const int a = std::clamp(255 - (dx * dx + dy * dy) * 255 / r2, 0, 255);
                const uint32_t r = ((colour >> 16) & 255) * a / 255,
                               g = ((colour >> 8) & 255) * a / 255, b = (colour & 255) * a / 255;
                pixels[y * kSpriteSide + x] = uint32_t(a) << 24 | r << 16 | g << 8 | b;
            }
        looks.push_back(std::move(pixels));
    }
    struct Placed {
        int x, y, look;
    };
    std::vector<Placed> placed(kSprites);
    for (Placed& p : placed)
        p = {int(random() % uint32_t(c.width - kSpriteSide)),
             int(random() % uint32_t(c.height - kSpriteSide)), int(random() % 16)};

    std::fprintf(stderr, "glimtuck-bench start\n");
    std::fflush(stderr);
    const double startCpu = CpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::seconds(seconds);
    long long ticks = 0, frames = 0;
    std::vector<PixelRect> damage;
    Buffer* shown = nullptr;
    bool whole = true;  // the first frame shows the whole surface
    auto next = start;
    while (std::chrono::steady_clock::now() < end) {
        // Events until the next tick.
        wl_display_flush(display);
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(
            next - std::chrono::steady_clock::now());
        pollfd fd{wl_display_get_fd(display), POLLIN, 0};
        if (wait.count() > 0 && poll(&fd, 1, static_cast<int>(wait.count())) > 0) {
            if (wl_display_dispatch(display) < 0) return 1;
            continue;
        }
        wl_display_dispatch_pending(display);
        if (std::chrono::steady_clock::now() >= next) {
            next += kInterval;
            ++ticks;
            for (Placed& p : placed) {
                damage.push_back({p.x, p.y, kSpriteSide, kSpriteSide});
                p.x = std::clamp(p.x + int(random() % (2 * kHop + 1)) - kHop, 0,
                                 c.width - kSpriteSide);
                p.y = std::clamp(p.y + int(random() % (2 * kHop + 1)) - kHop, 0,
                                 c.height - kSpriteSide);
                damage.push_back({p.x, p.y, kSpriteSide, kSpriteSide});
            }
        }
        if (c.framePending || (damage.empty() && !whole)) continue;
        Buffer* b = !buffers[0].busy ? &buffers[0] : !buffers[1].busy ? &buffers[1] : nullptr;
        if (b == nullptr) continue;
        if (whole) damage.assign(1, b->pixels.Bounds());
        if (shown != nullptr && shown != b)
            for (const PixelRect& r : b->stale)
                Copy(b->pixels, r, shown->pixels, {0, 0});
        b->stale.clear();
        for (const PixelRect& r : damage) {
            Fill(b->pixels, r, kBack);
            for (const Placed& p : placed) {
                const std::vector<uint32_t>& look = looks[size_t(p.look)];
                Blend(b->pixels, ConstCanvas(look.data(), kSpriteSide, kSpriteSide, kSpriteSide),
                      {p.x, p.y}, r);
            }
            wl_surface_damage_buffer(surface, r.left, r.top, r.width, r.height);
        }
        Buffer* other = b == &buffers[0] ? &buffers[1] : &buffers[0];
        other->stale.insert(other->stale.end(), damage.begin(), damage.end());
        damage.clear();
        whole = false;
        wl_surface_attach(surface, b->buffer, 0, 0);
        wl_callback_add_listener(wl_surface_frame(surface), &kFrame, &c);
        c.framePending = true;
        wl_surface_commit(surface);
        b->busy = true;
        shown = b;
        ++frames;
    }
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fprintf(stderr,
                 "glimtuck-bench ticks=%lld seconds=%.3f ticks_per_second=%.1f cpu_seconds=%.3f "
                 "frames=%lld frames_per_second=%.1f\n",
                 ticks, elapsed, double(ticks) / elapsed, CpuSeconds() - startCpu, frames,
                 double(frames) / elapsed);
    wl_display_disconnect(display);
    return 0;
}
