// The end-to-end harness: Xvfb, the program under test, XTest input and pixel reads.
// Before Xlib's macros (None, Bool).
#include <gtest/gtest.h>

// Before the harness's header, which takes back Xlib's Status macro these need.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>

#include "XHarness.h"
#include "XPixels.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace e2e {

namespace {

// While it lives, a request about a window that is gone fails by itself instead of ending the
// test: other clients' windows (the program's among them) may go at any moment, also between
// a list of them and a question about one. Any other error still ends the test, as Xlib's own
// handler would.
class GoneWindowsTolerated {
public:
    explicit GoneWindowsTolerated(Display* display) : display_(display) {
        XSync(display_, False);
        previous_ = XSetErrorHandler(&Handle);
    }
    ~GoneWindowsTolerated() {
        XSync(display_, False);
        XSetErrorHandler(previous_);
    }
    GoneWindowsTolerated(const GoneWindowsTolerated&) = delete;
    GoneWindowsTolerated& operator=(const GoneWindowsTolerated&) = delete;

private:
    static int Handle(Display* display, XErrorEvent* error) {
        if (error->error_code == BadWindow || error->error_code == BadDrawable) return 0;
        char text[256] = "";
        XGetErrorText(display, error->error_code, text, sizeof text);
        std::fprintf(stderr, "X error %s, request %d.%d\n", text, error->request_code,
                     error->minor_code);
        std::abort();
    }

    Display* display_;
    XErrorHandler previous_ = nullptr;
};

}  // namespace

Xvfb::Xvfb(int width, int height, int depth) : support::XServer(width, height, depth) {
    if (Started()) display_ = XOpenDisplay(Name().c_str());
}

std::unique_ptr<Xvfb> Xvfb::DummyXorg(std::string& why) {
    const std::filesystem::path xorg = "/usr/lib/xorg/Xorg";
    const std::filesystem::path driver = "/usr/lib/xorg/modules/drivers/dummy_drv.so";
    if (!std::filesystem::exists(xorg) || !std::filesystem::exists(driver)) {
        why =
            "Xorg or its dummy video driver is not installed (xserver-xorg-core, "
            "xserver-xorg-video-dummy)";
        return nullptr;
    }
    // Without a display manager only root may start Xorg.
    if (geteuid() != 0) {
        why = "Xorg with the dummy driver needs root here";
        return nullptr;
    }
    std::unique_ptr<Xvfb> server(new Xvfb(nullptr));
    server->folder_ = support::MakeTempDir("glimtuck-xorg-");
    const std::filesystem::path config = server->folder_ / "xorg.conf";
    // No input devices of the machine's own and no switch of its consoles: XTest is the input.
    std::ofstream(config) << R"(Section "ServerFlags"
  Option "AutoAddDevices" "false"
  Option "AutoEnableDevices" "false"
  Option "DontVTSwitch" "true"
EndSection
Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 64000
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0-1000.0
  VertRefresh 5.0-200.0
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Modes "1024x768"
    Virtual 2048 1536
  EndSubSection
EndSection
)";
    server->Launch(xorg.string(),
                   {"-config", config.string(), "-logfile", (server->folder_ / "Xorg.log").string(),
                    "-noreset", "-nolisten", "tcp", "-novtswitch", "-sharevts", "-keeptty"});
    if (server->Started()) server->display_ = XOpenDisplay(server->Name().c_str());
    if (server->Ok()) server->ReadSize();
    if (!server->Ok()) why = "Xorg did not start; see " + (server->folder_ / "Xorg.log").string();
    return server;
}

void Xvfb::ReadSize() {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display_, Root(), &attributes);
    SetSize(attributes.width, attributes.height);
}

bool Xvfb::Xrandr(const std::string& arguments) const {
    const std::string command = "DISPLAY=" + Name() + " xrandr " + arguments + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

Xvfb::~Xvfb() {
    if (display_ != nullptr) XCloseDisplay(display_);
    // The log is kept when the server never came up, for the reason to be read.
    if (!folder_.empty() && display_ != nullptr) {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
}

Window Xvfb::Root() const {
    return DefaultRootWindow(display_);
}

Image Xvfb::Grab(int x, int y, int w, int h) const {
    return support::GrabRoot(display_, x, y, w, h);
}

std::vector<Window> Xvfb::MappedTopLevels() const {
    const GoneWindowsTolerated tolerated(display_);
    std::vector<Window> result;
    Window rootReturn, parent;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display_, Root(), &rootReturn, &parent, &children, &count) == 0) return result;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display_, children[i], &attributes) != 0 &&
            attributes.map_state == IsViewable) {
            result.push_back(children[i]);
        }
    }
    if (children != nullptr) XFree(children);
    return result;
}

Xvfb::Geometry Xvfb::GeometryOf(Window w) const {
    const GoneWindowsTolerated tolerated(display_);
    Geometry g;
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display_, w, &attributes) == 0) return g;
    Window child;
    if (!XTranslateCoordinates(display_, w, Root(), 0, 0, &g.x, &g.y, &child)) return Geometry{};
    g.width = attributes.width;
    g.height = attributes.height;
    return g;
}

bool Xvfb::CoveredByAWindow() const {
    for (Window w : MappedTopLevels()) {
        const Geometry g = GeometryOf(w);
        if (g.x == 0 && g.y == 0 && g.width == Width() && g.height == Height()) return true;
    }
    return false;
}

bool Xvfb::CursorHidden() const {
    XFixesCursorImage* cursor = XFixesGetCursorImage(display_);
    if (cursor == nullptr) return false;
    bool hidden = true;
    for (size_t i = 0; i < size_t(cursor->width) * cursor->height; ++i) {
        if ((cursor->pixels[i] >> 24) != 0) {
            hidden = false;
            break;
        }
    }
    XFree(cursor);
    return hidden;
}

void Xvfb::MovePointer(int x, int y) const {
    XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
    XSync(display_, False);
}

void Xvfb::PressKey(unsigned long keysym) const {
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, keysym), True, CurrentTime);
    XSync(display_, False);
}

void Xvfb::ReleaseKey(unsigned long keysym) const {
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, keysym), False, CurrentTime);
    XSync(display_, False);
}

void Xvfb::TapKey(unsigned long keysym) const {
    PressKey(keysym);
    ReleaseKey(keysym);
}

void Xvfb::PressButton(unsigned button) const {
    XTestFakeButtonEvent(display_, button, True, CurrentTime);
    XSync(display_, False);
}

void Xvfb::ReleaseButton(unsigned button) const {
    XTestFakeButtonEvent(display_, button, False, CurrentTime);
    XSync(display_, False);
}

void Xvfb::SetRootColour(Rgb colour) const {
    const unsigned long pixel = (unsigned long)(colour.r << 16 | colour.g << 8 | colour.b);
    XSetWindowBackground(display_, Root(), pixel);
    XClearWindow(display_, Root());
    XSync(display_, False);
}

Pixmap Xvfb::PixmapOf(const Image& image) const {
    const int screen = DefaultScreen(display_);
    Pixmap pixmap = XCreatePixmap(display_, Root(), unsigned(image.width), unsigned(image.height),
                                  unsigned(DefaultDepth(display_, screen)));
    XImage* xi = XCreateImage(display_, DefaultVisual(display_, screen),
                              unsigned(DefaultDepth(display_, screen)), ZPixmap, 0, nullptr,
                              unsigned(image.width), unsigned(image.height), 32, 0);
    xi->data = static_cast<char*>(std::malloc(size_t(xi->bytes_per_line) * size_t(image.height)));
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            XPutPixel(xi, x, y, image.pixels[size_t(y) * size_t(image.width) + size_t(x)]);
        }
    }
    GC gc = XCreateGC(display_, pixmap, 0, nullptr);
    XPutImage(display_, pixmap, gc, xi, 0, 0, 0, 0, unsigned(image.width), unsigned(image.height));
    XFreeGC(display_, gc);
    XDestroyImage(xi);
    return pixmap;
}

void Xvfb::SetRootPixmap(const Image& image) const {
    const Pixmap pixmap = PixmapOf(image);
    XSetWindowBackgroundPixmap(display_, Root(), pixmap);
    XClearWindow(display_, Root());
    XFreePixmap(display_, pixmap);
    XSync(display_, False);
}

void Xvfb::SetDesktopPicture(const Image& image) const {
    SetRootPixmap(image);
    const Pixmap pixmap = PixmapOf(image);
    for (const char* name : {"_XROOTPMAP_ID", "_XSETROOT_ID"}) {
        XChangeProperty(display_, Root(), XInternAtom(display_, name, False), XA_PIXMAP, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&pixmap), 1);
    }
    XSync(display_, False);
}

int NeverSeen(const std::vector<Image>& grabs, const std::function<Rgb(int, int)>& expected,
              const std::function<bool(int, int)>& skipped) {
    if (grabs.empty()) return 0;
    int wrong = 0;
    for (int y = 0; y < grabs.front().height; ++y) {
        for (int x = 0; x < grabs.front().width; ++x) {
            if (skipped(x, y)) continue;
            const Rgb want = expected(x, y);
            bool seen = false;
            for (const Image& grab : grabs)
                seen = seen || grab.At(x, y) == want;
            wrong += !seen;
        }
    }
    return wrong;
}

void ExpectTheSixthMotionEndsIt(const Xvfb& server, Program& saver,
                                std::chrono::milliseconds settle) {
    for (int i = 1; i <= 5; ++i) {
        server.MovePointer(100 + 20 * i, 100 + 10 * i);
        std::this_thread::sleep_for(std::chrono::milliseconds(60));  // one event each, never merged
    }
    std::this_thread::sleep_for(settle);
    EXPECT_TRUE(saver.Running()) << "five motions ended the saver";
    server.MovePointer(400, 400);
    const auto status = saver.WaitExit(std::chrono::seconds(2));
    ASSERT_TRUE(status.has_value()) << "the sixth motion did not end the saver";
    EXPECT_EQ(*status, 0);
}

std::unique_ptr<Program> StartSaverShowing(const Xvfb& server, const ConfigHome& config,
                                           const support::Settings& values,
                                           const std::function<bool()>& shown,
                                           const std::map<std::string, std::string>& env) {
    support::SaverRun run =
        support::StartSaver(server, config, values, shown, std::chrono::seconds(5), env);
    EXPECT_TRUE(run.shown) << run.program->Stderr();
    return std::move(run.program);
}

std::filesystem::path ArtifactDir() {
    return E2E_ARTIFACT_DIR;
}

}  // namespace e2e
