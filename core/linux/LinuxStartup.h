// What a Linux saver reads around the switch: --help and --version, XScreenSaver's habitual
// forms, the usage text, and what a screensaver host forbids.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Outcome.h"
#include "app/StartupMode.h"

// The Linux conventions looked at before the switch: "--help" (or "-help", "-h", as the other
// hacks take it) or "--version" as the whole first argument.
enum class Convention { None, Help, Version };
Convention ConventionFromArguments(const std::vector<std::string>& arguments);

// Where a run draws.
enum class RunSurface {
    // The whole screen, or inside XSCREENSAVER_WINDOW when a host sets it.
    Screen,
    // Inside the window the switch names.
    NamedWindow,
    // An ordinary window of its own, resizable and decorated, that input does not end (closing
    // it does): for trying the saver out. Under a host (XSCREENSAVER_WINDOW set) the host's
    // window is used, as for Screen.
    OwnWindow,
};

struct LinuxStart {
    Mode mode = Mode::Run;
    RunSurface surface = RunSurface::Screen;
    uint32_t windowId = 0;  // NamedWindow only
    // The words the form takes (the window id is one): the run options follow them.
    std::size_t switchWords = 1;
};

// XScreenSaver's habitual forms, consulted before the host's switch table on Linux, as the
// whole first argument: "-root" and "--root" (Screen), "-window-id ID" and "--window-id ID"
// (NamedWindow; decimal or 0x hexadecimal), "-window" and "--window" (OwnWindow). Nothing when
// the first argument is none of them; the reason when the window id is missing or names no
// window.
Outcome<std::optional<LinuxStart>> LinuxSwitch(const std::vector<std::string>& arguments);

// What --help prints: the switches, the run options, the settings file and where the dialog is.
std::string UsageText();

// Under a screensaver host (its window variable set) no switch may open the dialog over the
// host's screen: a mode that would is refused with one line naming the argument text.
Status RefuseDialogUnderHost(Mode mode, bool hostNamed, std::string_view argumentText);

// A switch that opens the dialog though it was perhaps meant to run the saver ("-s",
// "--fullscreen") gets one line naming the run switches; no switch at all, and "/c", which asks
// for the dialog, get none.
std::optional<std::string> DialogNotice(Mode mode, std::string_view argumentText);
