// End-to-end harness: a private Xvfb, the real glimtuck in it, real input (XTest) and real
// pixels read back from the screen.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Pixels.h"
#include "SaverProcess.h"
#include "XServer.h"

// Xlib's Status macro would hide the rules' result type of that name; Xlib's calls return int.
#undef Status

namespace e2e {

using support::Image;
using support::Near;
using support::Rgb;
// The maker's name's dark green as the X server shows it.
inline bool DarkGreen(const Rgb& p) {
    return support::DarkGreen(p, 30);
}

// A private X server with a connection of the test's own.
class Xvfb : public support::XServer {
public:
    explicit Xvfb(int width = 1280, int height = 800, int depth = 24);
    // An Xorg server with the dummy video driver instead, one 1024x768 monitor to start with,
    // its configuration and log in a temporary folder. Null, with `why` said, when this
    // machine cannot run one (no Xorg, no dummy driver, not root).
    static std::unique_ptr<Xvfb> DummyXorg(std::string& why);
    ~Xvfb();

    bool Ok() const { return display_ != nullptr; }
    Display* Dpy() const { return display_; }
    Window Root() const;

    Image Grab(int x, int y, int w, int h) const;
    Image GrabScreen() const { return Grab(0, 0, Width(), Height()); }
    // Reads the screen's size again, after a change of monitors.
    void ReadSize();
    // Runs xrandr with the given arguments on this server; true when it succeeded.
    bool Xrandr(const std::string& arguments) const;

    // Top-level windows that are mapped, in stacking order (bottom first); one that goes while
    // they are looked at is left out.
    std::vector<Window> MappedTopLevels() const;
    // Geometry of a window in root coordinates; all 0 for a window that is gone.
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
    // The same, also named where desktop setters name it (_XROOTPMAP_ID, _XSETROOT_ID), so a
    // compositing manager paints the desktop from it; it lives as long as the connection.
    void SetDesktopPicture(const Image& image) const;

private:
    explicit Xvfb(std::nullptr_t) {}  // no server yet
    Pixmap PixmapOf(const Image& image) const;

    Display* display_ = nullptr;
    std::filesystem::path folder_;  // a server's own files, removed with it
};

using support::ConfigHome;
using support::Program;
using support::ProgramPath;
using support::WaitUntil;

// Starts "/s" with the settings and expects shown to hold within 5 s; a failure shows what the
// program wrote to standard error.
// Five separate real motions, after which (and settle) the saver must still run, then a sixth
// that must end it with status 0.
void ExpectTheSixthMotionEndsIt(const Xvfb& server, Program& saver,
                                std::chrono::milliseconds settle);

// Pixels (outside `skipped`) that are the expected colour in none of the grabs: moving glyphs
// cover a pixel in one grab and leave it bare in another, but what a backdrop holds stays.
int NeverSeen(const std::vector<Image>& grabs, const std::function<Rgb(int, int)>& expected,
              const std::function<bool(int, int)>& skipped);

std::unique_ptr<Program> StartSaverShowing(const Xvfb& server, const ConfigHome& config,
                                           const support::Settings& values,
                                           const std::function<bool()>& shown,
                                           const std::map<std::string, std::string>& env = {});

// Where tests keep screenshots for people to look at.
std::filesystem::path ArtifactDir();

}  // namespace e2e
