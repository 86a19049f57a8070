// Linux-side driver of the Windows end-to-end test: real input through XTest and real pixels
// read back from the X root, one command per run, results on standard output.
//   xprobe wait-cover MS         waits until a mapped window covers the screen; 0 when it does
//   xprobe size                  "WIDTH HEIGHT" of the screen
//   xprobe toplevels             the number of mapped top-level windows
//   xprobe count X Y W H R G B T pixels within T of (R,G,B) in the box
//   xprobe pixel X Y             "R G B"
//   xprobe changes N MS          waits until the screen has changed N times (each screenshot
//                                unlike the one before), at most MS; 0 when it has
//   xprobe save X Y W H FILE     keeps the box's pixels in FILE
//   xprobe same X Y W H FILE     how many pixels of the box equal those kept in FILE
//   xprobe key NAME | motions N MS | click BUTTON | cursor
//                                (motions: N steps of 7 x 5 pixels, MS apart)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

std::vector<unsigned long> Grab(Display* d, int x, int y, int w, int h) {
    std::vector<unsigned long> out;
    XImage* image = XGetImage(d, DefaultRootWindow(d), x, y, w, h, AllPlanes, ZPixmap);
    if (image == nullptr) return out;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            out.push_back(XGetPixel(image, i, j));
    XDestroyImage(image);
    return out;
}

int ShiftOf(unsigned long mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1UL) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// Pixel colours: from the visual's masks on a true-colour display, else asked of the colour
// map once per pixel value (a round trip per pixel would take half a minute a screen).
class Colours {
public:
    explicit Colours(Display* d) : d_(d), visual_(DefaultVisual(d, DefaultScreen(d))) {}
    void Of(unsigned long pixel, int& r, int& g, int& b) {
        if (visual_->c_class == TrueColor) {
            r = int((pixel & visual_->red_mask) >> ShiftOf(visual_->red_mask)) & 0xFF;
            g = int((pixel & visual_->green_mask) >> ShiftOf(visual_->green_mask)) & 0xFF;
            b = int((pixel & visual_->blue_mask) >> ShiftOf(visual_->blue_mask)) & 0xFF;
            return;
        }
        auto it = known_.find(pixel);
        if (it == known_.end()) {
            XColor c{};
            c.pixel = pixel;
            XQueryColor(d_, DefaultColormap(d_, DefaultScreen(d_)), &c);
            it = known_.emplace(pixel, c).first;
        }
        r = it->second.red >> 8;
        g = it->second.green >> 8;
        b = it->second.blue >> 8;
    }

private:
    Display* d_;
    const Visual* visual_;
    std::map<unsigned long, XColor> known_;
};

int TopLevels(Display* d, bool covering) {
    Window root, parent, *children = nullptr;
    unsigned n = 0;
    int count = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n)) return 0;
    const int sw = DisplayWidth(d, DefaultScreen(d)), sh = DisplayHeight(d, DefaultScreen(d));
    for (unsigned i = 0; i < n; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable) continue;
        if (a.c_class == InputOnly) continue;
        if (!covering || (a.x <= 0 && a.y <= 0 && a.x + a.width >= sw && a.y + a.height >= sh))
            ++count;
    }
    if (children != nullptr) XFree(children);
    return count;
}

}  // namespace

int main(int argc, char** argv) {
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr || argc < 2) return 2;
    const std::string cmd = argv[1];
    auto arg = [&](int i) { return i < argc ? std::atoi(argv[i]) : 0; };
    if (cmd == "wait-cover") {
        for (int waited = 0; waited < arg(2); waited += 20) {
            if (TopLevels(d, true) > 0) return 0;
            usleep(20000);
        }
        return 1;
    }
    if (cmd == "size") {
        std::printf("%d %d\n", DisplayWidth(d, 0), DisplayHeight(d, 0));
    } else if (cmd == "toplevels") {
        std::printf("%d\n", TopLevels(d, false));
    } else if (cmd == "count") {
        const auto pixels = Grab(d, arg(2), arg(3), arg(4), arg(5));
        Colours colours(d);
        int n = 0;
        for (unsigned long p : pixels) {
            int r, g, b;
            colours.Of(p, r, g, b);
            if (std::abs(r - arg(6)) <= arg(9) && std::abs(g - arg(7)) <= arg(9) &&
                std::abs(b - arg(8)) <= arg(9))
                ++n;
        }
        std::printf("%d\n", n);
    } else if (cmd == "pixel") {
        const auto pixels = Grab(d, arg(2), arg(3), 1, 1);
        int r = -1, g = -1, b = -1;
        if (!pixels.empty()) Colours(d).Of(pixels[0], r, g, b);
        std::printf("%d %d %d\n", r, g, b);
    } else if (cmd == "changes") {
        const int w = DisplayWidth(d, 0), h = DisplayHeight(d, 0);
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(arg(3));
        auto last = Grab(d, 0, 0, w, h);
        int changes = 0;
        while (changes < arg(2) && std::chrono::steady_clock::now() < end) {
            usleep(10000);
            auto now = Grab(d, 0, 0, w, h);
            if (now != last) ++changes;
            last = std::move(now);
        }
        if (changes < arg(2)) return 1;
    } else if (cmd == "save" || cmd == "same") {
        const auto pixels = Grab(d, arg(2), arg(3), arg(4), arg(5));
        if (cmd == "save") {
            FILE* f = std::fopen(argv[6], "wb");
            if (f == nullptr) return 1;
            std::fwrite(pixels.data(), sizeof(unsigned long), pixels.size(), f);
            std::fclose(f);
        } else {
            std::vector<unsigned long> kept(pixels.size());
            FILE* f = std::fopen(argv[6], "rb");
            if (f == nullptr) return 1;
            const size_t n = std::fread(kept.data(), sizeof(unsigned long), kept.size(), f);
            std::fclose(f);
            int same = 0;
            for (size_t i = 0; i < n; ++i)
                same += pixels[i] == kept[i] ? 1 : 0;
            std::printf("%d\n", same);
        }
    } else if (cmd == "key") {
        const KeyCode code = XKeysymToKeycode(d, XStringToKeysym(argv[2]));
        XTestFakeKeyEvent(d, code, True, 0);
        XTestFakeKeyEvent(d, code, False, 20);
        XSync(d, False);
    } else if (cmd == "motions") {
        for (int i = 0; i < arg(2); ++i) {
            // Relative, as a mouse moves: Wine reads the raw events of a motion to a place as a
            // step of that size while it watches raw input, and would see places never reached.
            XTestFakeRelativeMotionEvent(d, 7, 5, 0);
            XSync(d, False);
            usleep(static_cast<useconds_t>(arg(3)) * 1000);
        }
    } else if (cmd == "click") {
        XTestFakeButtonEvent(d, static_cast<unsigned>(arg(2)), True, 0);
        XTestFakeButtonEvent(d, static_cast<unsigned>(arg(2)), False, 20);
        XSync(d, False);
    } else if (cmd == "cursor") {
        // Opaque pixels of the cursor image now: 0 when the pointer is hidden.
        XFixesCursorImage* image = XFixesGetCursorImage(d);
        int opaque = 0;
        if (image != nullptr) {
            for (int i = 0; i < image->width * image->height; ++i)
                if ((image->pixels[i] >> 24) != 0) ++opaque;
            XFree(image);
        }
        std::printf("%d\n", opaque);
    } else {
        return 2;
    }
    XCloseDisplay(d);
    return 0;
}
