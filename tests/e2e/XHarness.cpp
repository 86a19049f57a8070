// The end-to-end harness: Xvfb, the program under test, XTest input and pixel reads.
#include "XHarness.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

namespace e2e {

namespace {

void SetCloseOnExec(int fd) {
    fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC);
}

int ShiftOf(unsigned long mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1UL) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

std::filesystem::path MakeTempDir(const char* prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / prefix).string() + "XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) return {};
    return std::filesystem::path(buffer.data());
}

}  // namespace

bool Near(const Rgb& a, const Rgb& b, int tol) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

Rgb Image::At(int x, int y) const {
    const uint32_t p = pixels[size_t(y) * size_t(width) + size_t(x)];
    return Rgb{int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
}

bool Image::SavePpm(const std::filesystem::path& path) const {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << width << " " << height << "\n255\n";
    for (uint32_t p : pixels) {
        const char rgb[3] = {char((p >> 16) & 0xFF), char((p >> 8) & 0xFF), char(p & 0xFF)};
        out.write(rgb, 3);
    }
    return bool(out);
}

Xvfb::Xvfb(int width, int height, int depth) : width_(width), height_(height) {
    const std::string screen =
        std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth);
    Launch(XVFB_EXECUTABLE, {"-nolisten", "tcp", "-noreset", "-screen", "0", screen});
}

void Xvfb::Launch(const std::string& program, std::vector<std::string> arguments) {
    int fds[2];
    if (pipe(fds) != 0) return;
    SetCloseOnExec(fds[0]);
    arguments.push_back("-displayfd");
    arguments.push_back(std::to_string(fds[1]));
    pid_ = fork();
    if (pid_ == 0) {
        const int devnull = open("/dev/null", O_RDWR);
        dup2(devnull, STDIN_FILENO);
        dup2(devnull, STDOUT_FILENO);
        dup2(devnull, STDERR_FILENO);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (std::string& a : arguments)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    if (number.empty()) return;
    name_ = ":" + number;
    display_ = XOpenDisplay(name_.c_str());
    if (display_ != nullptr && width_ == 0) ReadSize();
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
    server->folder_ = MakeTempDir("glimtuck-xorg-");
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
    if (!server->Ok()) why = "Xorg did not start; see " + (server->folder_ / "Xorg.log").string();
    return server;
}

void Xvfb::ReadSize() {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display_, Root(), &attributes);
    width_ = attributes.width;
    height_ = attributes.height;
}

bool Xvfb::Xrandr(const std::string& arguments) const {
    const std::string command = "DISPLAY=" + name_ + " xrandr " + arguments + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

Xvfb::~Xvfb() {
    if (display_ != nullptr) XCloseDisplay(display_);
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        for (int i = 0; i < 100 && waitpid(pid_, &status, WNOHANG) == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (waitpid(pid_, &status, WNOHANG) == 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
        }
    }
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
    Image image;
    XImage* xi = XGetImage(display_, Root(), x, y, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
    if (xi == nullptr) return image;
    image.width = w;
    image.height = h;
    image.pixels.resize(size_t(w) * size_t(h));
    const int rs = ShiftOf(xi->red_mask), gs = ShiftOf(xi->green_mask), bs = ShiftOf(xi->blue_mask);
    for (int row = 0; row < h; ++row) {
        for (int col = 0; col < w; ++col) {
            const unsigned long p = XGetPixel(xi, col, row);
            const uint32_t r = uint32_t((p & xi->red_mask) >> rs) & 0xFF;
            const uint32_t g = uint32_t((p & xi->green_mask) >> gs) & 0xFF;
            const uint32_t b = uint32_t((p & xi->blue_mask) >> bs) & 0xFF;
            image.pixels[size_t(row) * size_t(w) + size_t(col)] = (r << 16) | (g << 8) | b;
        }
    }
    XDestroyImage(xi);
    return image;
}

std::vector<Window> Xvfb::MappedTopLevels() const {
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
    Geometry g;
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display_, w, &attributes) == 0) return g;
    Window child;
    XTranslateCoordinates(display_, w, Root(), 0, 0, &g.x, &g.y, &child);
    g.width = attributes.width;
    g.height = attributes.height;
    return g;
}

bool Xvfb::CoveredByAWindow() const {
    for (Window w : MappedTopLevels()) {
        const Geometry g = GeometryOf(w);
        if (g.x == 0 && g.y == 0 && g.width == width_ && g.height == height_) return true;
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

void Xvfb::SetRootPixmap(const Image& image) const {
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
    XSetWindowBackgroundPixmap(display_, Root(), pixmap);
    XClearWindow(display_, Root());
    XFreePixmap(display_, pixmap);
    XSync(display_, False);
}

ConfigHome::ConfigHome() : path_(MakeTempDir("glimtuck-config-")) {}

ConfigHome::~ConfigHome() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

void ConfigHome::Write(const std::map<std::string, std::string>& values) const {
    std::filesystem::create_directories(IniPath().parent_path());
    std::ofstream out(IniPath());
    out << "[Settings]\n";
    for (const auto& [key, value] : values)
        out << key << "=" << value << "\n";
}

std::map<std::string, std::string> ConfigHome::Read() const {
    std::map<std::string, std::string> values;
    std::ifstream in(IniPath());
    std::string line;
    bool inSettings = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.front() == '[') {
            inSettings = line == "[Settings]";
            continue;
        }
        const size_t eq = line.find('=');
        if (inSettings && eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return values;
}

Program::Program(const Xvfb& server, const ConfigHome& config, const std::vector<std::string>& args,
                 const std::map<std::string, std::string>& extraEnv) {
    stderrPath_ = config.Path() / ("stderr-" + std::to_string(std::random_device{}()) + ".txt");
    const std::string binary = ProgramPath();
    pid_ = fork();
    if (pid_ == 0) {
        setenv("DISPLAY", server.Name().c_str(), 1);
        setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
        // A home of the test's own: the host's settings file is read from there.
        setenv("HOME", config.Path().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("XSCREENSAVER_WINDOW");
        // No session bus in a bare Xvfb: without this, libdbus autolaunches daemons that
        // outlive the test.
        setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/glimtuck-test-bus", 1);
        for (const auto& [key, value] : extraEnv)
            setenv(key.c_str(), value.c_str(), 1);
        const int devnull = open("/dev/null", O_RDWR);
        const int err = open(stderrPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(devnull, STDIN_FILENO);
        dup2(devnull, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(binary.c_str()));
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
}

Program::~Program() {
    if (pid_ > 0 && !status_) {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
}

bool Program::Running() {
    return !WaitExit(std::chrono::milliseconds(0)).has_value();
}

std::optional<int> Program::WaitExit(std::chrono::milliseconds timeout) {
    if (status_) return status_;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    do {
        int status = 0;
        const pid_t r = waitpid(pid_, &status, WNOHANG);
        if (r == pid_) {
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return status_;
        }
        if (timeout.count() == 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < deadline);
    return std::nullopt;
}

void Program::Signal(int signal) const {
    if (pid_ > 0) kill(pid_, signal);
}

std::string Program::Stderr() const {
    std::ifstream in(stderrPath_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout,
               std::chrono::milliseconds step) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(step);
    }
}

std::string ProgramPath() {
    if (const char* overridden = std::getenv("GLIMTUCK_BINARY")) return overridden;
    return GLIMTUCK_BINARY;
}

std::filesystem::path ArtifactDir() {
    return E2E_ARTIFACT_DIR;
}

}  // namespace e2e
