// End-to-end harness: a private Xvfb, the real glimtuck in it, real input (XTest) and real
// pixels read back from the screen.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

struct Rgb {
    int r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Within tol levels per channel.
bool Near(const Rgb& a, const Rgb& b, int tol);

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB, row-major
    Rgb At(int x, int y) const;
    bool Empty() const { return pixels.empty(); }
    // Writes a binary PPM (for artifacts and inspection).
    bool SavePpm(const std::filesystem::path& path) const;
};

// A private X server: -displayfd, -nolisten tcp, -noreset.
class Xvfb {
public:
    explicit Xvfb(int width = 1280, int height = 800, int depth = 24);
    // An Xorg server with the dummy video driver instead, one 1024x768 monitor to start with,
    // its configuration and log in a temporary folder. Null, with `why` said, when this
    // machine cannot run one (no Xorg, no dummy driver, not root).
    static std::unique_ptr<Xvfb> DummyXorg(std::string& why);
    ~Xvfb();
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    bool Ok() const { return display_ != nullptr; }
    const std::string& Name() const { return name_; }
    Display* Dpy() const { return display_; }
    Window Root() const;
    int Width() const { return width_; }
    int Height() const { return height_; }

    Image Grab(int x, int y, int w, int h) const;
    Image GrabScreen() const { return Grab(0, 0, width_, height_); }
    // Reads the screen's size again, after a change of monitors.
    void ReadSize();
    // Runs xrandr with the given arguments on this server; true when it succeeded.
    bool Xrandr(const std::string& arguments) const;

    // Top-level windows that are mapped, in stacking order (bottom first).
    std::vector<Window> MappedTopLevels() const;
    // Geometry of a window in root coordinates.
    struct Geometry {
        int x = 0, y = 0, width = 0, height = 0;
    };
    Geometry GeometryOf(Window w) const;
    // Whether a mapped top-level window covers exactly the whole screen.
    bool CoveredByAWindow() const;
    // Whether the cursor the server shows now is fully transparent.
    bool CursorHidden() const;

    // Real input through XTest; each call is flushed and synced.
    void MovePointer(int x, int y) const;
    void PressKey(unsigned long keysym) const;
    void ReleaseKey(unsigned long keysym) const;
    void TapKey(unsigned long keysym) const;
    void PressButton(unsigned button) const;
    void ReleaseButton(unsigned button) const;

    // Fills the root window with a solid colour or sets a pixmap as its background.
    void SetRootColour(Rgb colour) const;
    void SetRootPixmap(const Image& image) const;

private:
    explicit Xvfb(std::nullptr_t) {}  // no server yet
    // Starts the server with -displayfd added and connects to it.
    void Launch(const std::string& program, std::vector<std::string> arguments);

    pid_t pid_ = -1;
    std::string name_;
    Display* display_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    std::filesystem::path folder_;  // a server's own files, removed with it
};

// A temporary XDG_CONFIG_HOME holding Glimtuck/Glimtuck.ini.
class ConfigHome {
public:
    ConfigHome();
    ~ConfigHome();
    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path IniPath() const { return path_ / "Glimtuck" / "Glimtuck.ini"; }
    // Writes [Settings] with the given keys and values.
    void Write(const std::map<std::string, std::string>& values) const;
    // The values of [Settings] as the file holds them; empty when there is no file.
    std::map<std::string, std::string> Read() const;

private:
    std::filesystem::path path_;
};

// The real program, started in the given X server with the given config home.
class Program {
public:
    Program(const Xvfb& server, const ConfigHome& config, const std::vector<std::string>& args,
            const std::map<std::string, std::string>& extraEnv = {});
    ~Program();  // kills it if still running

    pid_t Pid() const { return pid_; }
    bool Running();
    // Exit status (or 128 + signal); nothing when it has not ended within the timeout.
    std::optional<int> WaitExit(std::chrono::milliseconds timeout);
    void Signal(int signal) const;
    std::string Stderr() const;

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
    std::filesystem::path stderrPath_;
};

// Polls until the condition holds or the timeout passes.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout,
               std::chrono::milliseconds step = std::chrono::milliseconds(20));

// The path of the built program.
std::string ProgramPath();
// Where tests keep screenshots for people to look at.
std::filesystem::path ArtifactDir();

}  // namespace e2e
