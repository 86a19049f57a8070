// X pixel values to colours: from the visual's masks on a true-colour display, else asked of the
// colour map once per pixel value (a round trip per pixel would take half a minute a screen).
#include "XPixels.h"

#include <X11/Xutil.h>

#include <map>

namespace support {

namespace {

int ShiftOf(unsigned long mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1UL) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

}  // namespace

Image GrabRoot(Display* display, int x, int y, int width, int height) {
    Image image;
    XImage* xi = XGetImage(display, DefaultRootWindow(display), x, y, unsigned(width),
                           unsigned(height), AllPlanes, ZPixmap);
    if (xi == nullptr) return image;
    const int screen = DefaultScreen(display);
    const Visual* visual = DefaultVisual(display, screen);
    const bool trueColour = visual->c_class == TrueColor;
    const unsigned long rm = visual->red_mask, gm = visual->green_mask, bm = visual->blue_mask;
    const int rs = ShiftOf(rm), gs = ShiftOf(gm), bs = ShiftOf(bm);
    std::map<unsigned long, uint32_t> known;
    image.width = width;
    image.height = height;
    image.pixels.resize(size_t(width) * size_t(height));
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            const unsigned long p = XGetPixel(xi, col, row);
            uint32_t rgb = 0;
            if (trueColour) {
                rgb = ((uint32_t((p & rm) >> rs) & 0xFF) << 16) |
                      ((uint32_t((p & gm) >> gs) & 0xFF) << 8) | (uint32_t((p & bm) >> bs) & 0xFF);
            } else {
                auto it = known.find(p);
                if (it == known.end()) {
                    XColor c{};
                    c.pixel = p;
                    XQueryColor(display, DefaultColormap(display, screen), &c);
                    const uint32_t v = (uint32_t(c.red >> 8) << 16) |
                                       (uint32_t(c.green >> 8) << 8) | uint32_t(c.blue >> 8);
                    it = known.emplace(p, v).first;
                }
                rgb = it->second;
            }
            image.pixels[size_t(row) * size_t(width) + size_t(col)] = rgb;
        }
    }
    XDestroyImage(xi);
    return image;
}

}  // namespace support
