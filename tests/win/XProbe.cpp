// The Windows tests' one way to the X server the program under Wine shows on: real input
// through XTest, real pixels read back from the X root, and the windows there. Commands run in
// the order given, on one connection ("xprobe move 10 20 click 1"); results go to standard
// output, and the first command that fails ends the run with 1.
// The screen and its windows:
//   size                    "WIDTH HEIGHT" of the screen
//   toplevels               the number of mapped top-level windows
//   wait-cover MS           waits until a mapped window covers the screen
//   cursor                  opaque pixels of the cursor image: 0 when the pointer is hidden
//   find NAME               the first window whose name matches the extended regular
//                           expression NAME (case aside); fails when there is none
//   find-shown NAME         the same among mapped windows
//   geometry WINDOW         "X=.. Y=.. WIDTH=.. HEIGHT=.." on the screen, for a shell's eval
//   name WINDOW             the window's name
// Pixels:
//   pixels X,Y...           "R G B" for each point, one a line
//   locate R,G,B X Y W H    "X Y" of the first pixel of that colour in the box (rows top down)
//   count X Y W H R G B T   pixels within T of (R,G,B) in the box
//   changes N MS            waits until the screen has changed N times (each picture unlike
//                           the one before), at most MS
//   save X Y W H FILE       keeps the box's picture in FILE
//   same X Y W H FILE       how many pixels of the box equal those kept in FILE
//   shot FILE X Y W H       the box as a PNG picture in FILE
//   ppm X Y W H             the box as a binary PPM on standard output
// Input:
//   key NAME                a key (an X keysym name) pressed and released
//   move X Y                the pointer put at a place of the screen
//   motions N MS            N relative steps of 7 x 5 pixels, MS apart
//   down B | up B | click B a button pressed, released, or both
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <regex.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "Pixels.h"
#include "XPixels.h"

namespace {

using support::Image;
using support::Rgb;

// Wine's windows come and go while they are looked at: a request about one that is gone fails
// by itself, as does a box outside the screen.
int Tolerant(Display* d, XErrorEvent* error) {
    if (error->error_code == BadWindow || error->error_code == BadDrawable ||
        error->error_code == BadMatch)
        return 0;
    char text[256] = "";
    XGetErrorText(d, error->error_code, text, sizeof text);
    std::fprintf(stderr, "xprobe: X error %s, request %d.%d\n", text, error->request_code,
                 error->minor_code);
    std::exit(2);
}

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

// _NET_WM_NAME in UTF-8, else WM_NAME.
std::string NameOf(Display* d, Window w) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string name;
    if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False), 0, 1024, False,
                           XInternAtom(d, "UTF8_STRING", False), &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr && format == 8) {
        name.assign(reinterpret_cast<char*>(data), count);
    }
    if (data != nullptr) XFree(data);
    if (!name.empty()) return name;
    XTextProperty text{};
    if (XGetWMName(d, w, &text) != 0 && text.value != nullptr) {
        name.assign(reinterpret_cast<char*>(text.value), text.nitems);
        XFree(text.value);
    }
    return name;
}

// Depth first, each window before its children, in stacking order (bottom first).
void Search(Display* d, Window w, const regex_t& pattern, bool shown,
            std::optional<Window>& found) {
    Window root, parent, *children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &n)) return;
    for (unsigned i = 0; i < n && !found; ++i) {
        XWindowAttributes a;
        const bool viewable =
            XGetWindowAttributes(d, children[i], &a) != 0 && a.map_state == IsViewable;
        if ((!shown || viewable) &&
            regexec(&pattern, NameOf(d, children[i]).c_str(), 0, nullptr, 0) == 0) {
            found = children[i];
        } else {
            Search(d, children[i], pattern, shown, found);
        }
    }
    if (children != nullptr) XFree(children);
}

bool SameFile(const Image& a, const char* path) {
    std::ifstream in(path, std::ios::binary);
    const Image kept = Image::FromPpm(
        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    if (kept.Empty() && !a.Empty()) return false;
    int same = 0;
    for (size_t i = 0; i < a.pixels.size() && i < kept.pixels.size(); ++i)
        same += a.pixels[i] == kept.pixels[i] ? 1 : 0;
    std::printf("%d\n", same);
    return true;
}

class Run {
public:
    Run(Display* d, int argc, char** argv) : d_(d), argc_(argc), argv_(argv) {}

    // 0 when every command did what it said, 1 when one failed, 2 for a command not known.
    int Commands() {
        while (at_ < argc_) {
            const std::string cmd = argv_[at_++];
            const std::optional<bool> ok = One(cmd);
            std::fflush(stdout);
            if (!ok) {
                std::fprintf(stderr, "xprobe: unknown command or arguments: %s\n", cmd.c_str());
                return 2;
            }
            if (!*ok) return 1;
        }
        return 0;
    }

private:
    const char* Text() { return at_ < argc_ ? argv_[at_++] : nullptr; }
    int Number() { return at_ < argc_ ? std::atoi(argv_[at_++]) : 0; }
    Window WindowId() {
        const char* text = Text();
        return text != nullptr ? std::strtoul(text, nullptr, 0) : 0;
    }
    // "X Y W H": the box's picture, and where it lies.
    Image Box(int* left = nullptr, int* top = nullptr) {
        const int x = Number(), y = Number(), w = Number(), h = Number();
        if (left != nullptr) *left = x;
        if (top != nullptr) *top = y;
        return support::GrabRoot(d_, x, y, w, h);
    }
    Image Screen() {
        return support::GrabRoot(d_, 0, 0, DisplayWidth(d_, DefaultScreen(d_)),
                                 DisplayHeight(d_, DefaultScreen(d_)));
    }

    std::optional<bool> One(const std::string& cmd) {
        if (cmd == "size") {
            std::printf("%d %d\n", DisplayWidth(d_, DefaultScreen(d_)),
                        DisplayHeight(d_, DefaultScreen(d_)));
            return true;
        }
        if (cmd == "toplevels") {
            std::printf("%d\n", TopLevels(d_, false));
            return true;
        }
        if (cmd == "wait-cover") {
            const int limit = Number();
            for (int waited = 0; waited < limit; waited += 20) {
                if (TopLevels(d_, true) > 0) return true;
                usleep(20000);
            }
            return false;
        }
        if (cmd == "cursor") {
            XFixesCursorImage* image = XFixesGetCursorImage(d_);
            int opaque = 0;
            if (image != nullptr) {
                for (int i = 0; i < image->width * image->height; ++i)
                    if ((image->pixels[i] >> 24) != 0) ++opaque;
                XFree(image);
            }
            std::printf("%d\n", opaque);
            return true;
        }
        if (cmd == "find" || cmd == "find-shown") {
            const char* name = Text();
            if (name == nullptr) return std::nullopt;
            regex_t pattern;
            if (regcomp(&pattern, name, REG_EXTENDED | REG_ICASE | REG_NOSUB) != 0)
                return std::nullopt;
            std::optional<Window> found;
            Search(d_, DefaultRootWindow(d_), pattern, cmd == "find-shown", found);
            regfree(&pattern);
            if (found) std::printf("%lu\n", *found);
            return found.has_value();
        }
        if (cmd == "geometry") {
            const Window w = WindowId();
            XWindowAttributes a;
            Window root, parent, child, *children = nullptr;
            unsigned n = 0;
            if (XGetWindowAttributes(d_, w, &a) == 0 ||
                XQueryTree(d_, w, &root, &parent, &children, &n) == 0)
                return false;
            if (children != nullptr) XFree(children);
            // A top-level window's place is its own; a child's, its inside's on the screen.
            int x = a.x, y = a.y;
            if (parent != a.root && !XTranslateCoordinates(d_, w, a.root, 0, 0, &x, &y, &child))
                return false;
            std::printf("X=%d\nY=%d\nWIDTH=%d\nHEIGHT=%d\n", x, y, a.width, a.height);
            return true;
        }
        if (cmd == "name") {
            std::printf("%s\n", NameOf(d_, WindowId()).c_str());
            return true;
        }
        if (cmd == "pixels") {
            std::vector<std::pair<int, int>> points;
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            while (at_ < argc_ && std::string(argv_[at_]).find(',') != std::string::npos) {
                int x = 0, y = 0;
                if (std::sscanf(argv_[at_++], "%d,%d", &x, &y) != 2) return std::nullopt;
                if (points.empty()) x0 = x1 = x, y0 = y1 = y;
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x),
                y1 = std::max(y1, y);
                points.emplace_back(x, y);
            }
            if (points.empty()) return std::nullopt;
            const Image box = support::GrabRoot(d_, x0, y0, x1 - x0 + 1, y1 - y0 + 1);
            if (box.Empty()) return false;
            for (const auto& [x, y] : points) {
                const Rgb c = box.At(x - x0, y - y0);
                std::printf("%d %d %d\n", c.r, c.g, c.b);
            }
            return true;
        }
        if (cmd == "locate") {
            Rgb want;
            const char* colour = Text();
            if (colour == nullptr ||
                std::sscanf(colour, "%d,%d,%d", &want.r, &want.g, &want.b) != 3)
                return std::nullopt;
            int x = 0, y = 0;
            const Image box = Box(&x, &y);
            for (int j = 0; j < box.height; ++j) {
                for (int i = 0; i < box.width; ++i) {
                    if (box.At(i, j) == want) {
                        std::printf("%d %d\n", x + i, y + j);
                        return true;
                    }
                }
            }
            return false;
        }
        if (cmd == "count") {
            const Image box = Box();
            Rgb colour;
            colour.r = Number(), colour.g = Number(), colour.b = Number();
            std::printf("%d\n", box.CountNear(colour, Number()));
            return true;
        }
        if (cmd == "changes") {
            const int wanted = Number();
            const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(Number());
            Image last = Screen();
            int changes = 0;
            while (changes < wanted && std::chrono::steady_clock::now() < end) {
                usleep(10000);
                Image now = Screen();
                if (now.pixels != last.pixels) ++changes;
                last = std::move(now);
            }
            return changes >= wanted;
        }
        if (cmd == "save" || cmd == "same") {
            const Image box = Box();
            const char* file = Text();
            if (file == nullptr) return std::nullopt;
            return cmd == "save" ? !box.Empty() && box.SavePpm(file) : SameFile(box, file);
        }
        if (cmd == "shot") {
            const char* file = Text();
            if (file == nullptr) return std::nullopt;
            return Box().SavePng(file);
        }
        if (cmd == "ppm") {
            const Image box = Box();
            if (box.Empty()) return false;
            const std::string data = box.Ppm();
            return std::fwrite(data.data(), 1, data.size(), stdout) == data.size();
        }
        if (cmd == "key") {
            const char* name = Text();
            const KeySym sym = name != nullptr ? XStringToKeysym(name) : NoSymbol;
            const KeyCode code = sym != NoSymbol ? XKeysymToKeycode(d_, sym) : 0;
            if (code == 0) return std::nullopt;
            XTestFakeKeyEvent(d_, code, True, 0);
            XTestFakeKeyEvent(d_, code, False, 20);
            XSync(d_, False);
            return true;
        }
        if (cmd == "move") {
            // Put there at once, as a jump of the pointer rather than a device's motion.
            const int x = Number(), y = Number();
            XWarpPointer(d_, None, DefaultRootWindow(d_), 0, 0, 0, 0, x, y);
            XSync(d_, False);
            return true;
        }
        if (cmd == "motions") {
            const int steps = Number(), apart = Number();
            for (int i = 0; i < steps; ++i) {
                // Relative, as a mouse moves: Wine reads the raw events of a motion to a place
                // as a step of that size while it watches raw input, and would see places never
                // reached.
                XTestFakeRelativeMotionEvent(d_, 7, 5, 0);
                XSync(d_, False);
                usleep(static_cast<useconds_t>(apart) * 1000);
            }
            return true;
        }
        if (cmd == "down" || cmd == "up" || cmd == "click") {
            const unsigned button = static_cast<unsigned>(Number());
            if (cmd != "up") XTestFakeButtonEvent(d_, button, True, 0);
            if (cmd != "down") XTestFakeButtonEvent(d_, button, False, cmd == "click" ? 20 : 0);
            XSync(d_, False);
            return true;
        }
        return std::nullopt;
    }

    Display* d_;
    int argc_;
    char** argv_;
    int at_ = 1;
};

}  // namespace

int main(int argc, char** argv) {
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) {
        std::fprintf(stderr, "xprobe: cannot open the display\n");
        return 2;
    }
    if (argc < 2) return 2;
    XSetErrorHandler(&Tolerant);
    const int status = Run(d, argc, argv).Commands();
    XCloseDisplay(d);
    return status;
}
