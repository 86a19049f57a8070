// The floor of the whole-process measurement: a bare xcb client doing a saver frame's work with
// everything on the server. 100 alpha sprites and the back colour live there; every 51 ms each
// sprite hops, and only its old and new places are refilled and composited.
// Usage: glimtuck_bare_sprites [seconds]; prints the same report lines as the saver.
#include <sys/resource.h>
#include <xcb/render.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

namespace {

// Uploads a small set of alpha sprites to the X server once, then moves them on a fixed schedule
// and repaints only the rectangles they left and entered. Each frame has two passes: one moves the
// sprites and collects damage, the other refills each damaged rectangle and composites the sprites
// that meet it. Requests go out in one flush per frame, with no reply awaited. The closing report
// covers the loop alone, since clock and CPU time are first read after setup.
constexpr int kSprites = 100;
constexpr int kSpriteSide = 28;  // about a glyph at the default size
constexpr int kHop = 40;
constexpr auto kInterval = std::chrono::milliseconds(51);

// User plus system time of this process only; the X server's work is not in it.
double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
           usage.ru_stime.tv_usec / 1e6;
}

// A nonzero visual selects the format the server pairs with it, and depth is then ignored. With
// visual 0 the format is chosen by depth and an 8-bit alpha mask. The result is 0 when nothing
// matches.
xcb_render_pictformat_t Format(xcb_connection_t* c, uint8_t depth, xcb_visualid_t visual) {
    auto* formats =
        xcb_render_query_pict_formats_reply(c, xcb_render_query_pict_formats(c), nullptr);
    xcb_render_pictformat_t found = 0;
    if (visual != 0) {
        for (auto s = xcb_render_query_pict_formats_screens_iterator(formats); s.rem;
             xcb_render_pictscreen_next(&s))
            for (auto d = xcb_render_pictscreen_depths_iterator(s.data); d.rem;
                 xcb_render_pictdepth_next(&d))
                for (auto v = xcb_render_pictdepth_visuals_iterator(d.data); v.rem;
                     xcb_render_pictvisual_next(&v))
                    if (v.data->visual == visual) found = v.data->format;
    } else {
        for (auto f = xcb_render_query_pict_formats_formats_iterator(formats); f.rem;
             xcb_render_pictforminfo_next(&f))
            if (f.data->depth == depth && f.data->direct.alpha_mask == 0xff) found = f.data->id;
    }
    // The iterators point into this reply, which xcb leaves to the caller to free.
    std::free(formats);
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    // Text that is not a number reads as 0 and is raised to 1.
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) return 1;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const int width = screen->width_in_pixels, height = screen->height_in_pixels;

    const xcb_window_t window = xcb_generate_id(c);
    // Override-redirect keeps a window manager from moving or framing the window, so window and
    // screen coordinates agree.
    const uint32_t values[] = {1};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, uint16_t(width),
                      uint16_t(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_map_window(c, window);
    const xcb_render_picture_t target = xcb_generate_id(c);
    xcb_render_create_picture(c, target, window, Format(c, 0, screen->root_visual), 0, nullptr);

    // The sprites: soft discs in a few colours, one upload each.
    std::mt19937 random(1);
    std::vector<xcb_render_picture_t> sprites;
    const xcb_render_pictformat_t argb = Format(c, 32, 0);
    for (int k = 0; k < 16; ++k) {
        std::vector<uint32_t> pixels(kSpriteSide * kSpriteSide);
        const uint32_t colour = random() & 0xffffff;
        for (int y = 0; y < kSpriteSide; ++y)
            for (int x = 0; x < kSpriteSide; ++x) {
                const int dx = x - kSpriteSide / 2, dy = y - kSpriteSide / 2;
                // Alpha falls with the squared distance from the centre; 196 is the radius 14
                // squared. At distance 7 it is 255 - 49 * 255 / 196 = 192, and a corner's -255
                // clamps to 0.
                const int a = std::clamp(255 - (dx * dx + dy * dy) * 255 / 196, 0, 255);
                // Render expects colour premultiplied by alpha: a channel of 200 at alpha 192 is
                // stored as 150.
                const uint32_t r = ((colour >> 16) & 255) * a / 255,
                               g = ((colour >> 8) & 255) * a / 255, b = (colour & 255) * a / 255;
                pixels[y * kSpriteSide + x] = uint32_t(a) << 24 | r << 16 | g << 8 | b;
            }
        const xcb_pixmap_t pixmap = xcb_generate_id(c);
        xcb_create_pixmap(c, 32, pixmap, window, kSpriteSide, kSpriteSide);
        const xcb_gcontext_t gc = xcb_generate_id(c);
        xcb_create_gc(c, gc, pixmap, 0, nullptr);
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, kSpriteSide, kSpriteSide, 0, 0, 0,
                      32, uint32_t(pixels.size() * 4),
                      reinterpret_cast<const uint8_t*>(pixels.data()));
        xcb_free_gc(c, gc);
        const xcb_render_picture_t picture = xcb_generate_id(c);
        xcb_render_create_picture(c, picture, pixmap, argb, 0, nullptr);
        // The picture keeps the pixmap's storage alive on the server, so only the id goes.
        xcb_free_pixmap(c, pixmap);
        sprites.push_back(picture);
    }
    struct Placed {
        int x, y, look;
    };
    std::vector<Placed> placed(kSprites);
    // Subtracting the side keeps sprites wholly on screen: at width 1920, x runs from 0 to 1891.
    for (Placed& p : placed)
        p = {int(random() % uint32_t(width - kSpriteSide)),
             int(random() % uint32_t(height - kSpriteSide)), int(random() % 16)};
    const xcb_render_color_t back{0x8080, 0, 0, 0xffff};
    const xcb_rectangle_t all{0, 0, uint16_t(width), uint16_t(height)};
    xcb_render_fill_rectangles(c, XCB_RENDER_PICT_OP_SRC, target, back, 1, &all);
    xcb_flush(c);

    std::fprintf(stderr, "glimtuck-bench start\n");
    std::fflush(stderr);
    const double startCpu = CpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::seconds(seconds);
    long long ticks = 0;
    std::vector<xcb_rectangle_t> damage;
    // Deadlines advance from the start time, so a late frame does not delay the later ones. Ten
    // seconds give 197 ticks, at 0 to 9996 ms.
    for (auto next = start; next < end; next += kInterval) {
        std::this_thread::sleep_until(next);
        ++ticks;
        damage.clear();
        // Every sprite moves before anything is painted, so each rectangle is composited from
        // final positions.
        for (Placed& p : placed) {
            damage.push_back({int16_t(p.x), int16_t(p.y), kSpriteSide, kSpriteSide});
            // The draw spans -40 to 40; from x = 10 a hop of -35 stops at 0.
            p.x = std::clamp(p.x + int(random() % (2 * kHop + 1)) - kHop, 0, width - kSpriteSide);
            p.y = std::clamp(p.y + int(random() % (2 * kHop + 1)) - kHop, 0, height - kSpriteSide);
            damage.push_back({int16_t(p.x), int16_t(p.y), kSpriteSide, kSpriteSide});
        }
        // Damage rectangles may overlap. Refilling each one first, and clipping sprites to it,
        // keeps a sprite from being blended twice over itself.
        for (const xcb_rectangle_t& r : damage) {
            xcb_render_fill_rectangles(c, XCB_RENDER_PICT_OP_SRC, target, back, 1, &r);
            for (const Placed& p : placed) {
                // For a rectangle at x = 100 and a sprite at 90, left is 100 and right 118: 18
                // columns, read from sprite column 10.
                const int left = std::max<int>(r.x, p.x), top = std::max<int>(r.y, p.y);
                const int right = std::min(r.x + r.width, p.x + kSpriteSide);
                const int bottom = std::min(r.y + r.height, p.y + kSpriteSide);
                if (left >= right || top >= bottom) continue;
                xcb_render_composite(c, XCB_RENDER_PICT_OP_OVER, sprites[size_t(p.look)], 0, target,
                                     int16_t(left - p.x), int16_t(top - p.y), 0, 0, int16_t(left),
                                     int16_t(top), uint16_t(right - left), uint16_t(bottom - top));
            }
        }
        xcb_flush(c);
    }
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fprintf(stderr,
                 "glimtuck-bench ticks=%lld seconds=%.3f ticks_per_second=%.1f cpu_seconds=%.3f\n",
                 ticks, elapsed, double(ticks) / elapsed, CpuSeconds() - startCpu);
    xcb_disconnect(c);
    return 0;
}
