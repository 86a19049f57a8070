// XScreenSaver's forms, the conventions around the switch, and the host's refusals.
#include "linux/LinuxStartup.h"

#include <array>

#include "app/QuotedText.h"
#include "linux/HostWindowId.h"
#include "linux/RunOptions.h"

namespace {

// Interprets the first argument by comparing its whole text. ConventionFromArguments picks out
// help and version; LinuxSwitch looks the argument up in kLinuxForms and turns it into a surface,
// with a window id where the form needs one. An argument that neither knows is no error here: it
// comes back as None or as an empty optional, which leaves it to the caller. RefuseDialogUnderHost
// works on a mode already settled and turns the dialog into a failure when a host has named its
// window.
struct LinuxForm {
    std::string_view text;
    RunSurface surface;
};

constexpr std::array<LinuxForm, 6> kLinuxForms{{
    {"-root", RunSurface::Screen},
    {"--root", RunSurface::Screen},
    {"-window-id", RunSurface::NamedWindow},
    {"--window-id", RunSurface::NamedWindow},
    {"-window", RunSurface::OwnWindow},
    {"--window", RunSurface::OwnWindow},
}};

}  // namespace

// Later arguments are not looked at: "-root --help" gives None.
Convention ConventionFromArguments(const std::vector<std::string>& arguments) {
    if (arguments.empty()) return Convention::None;
    if (arguments[0] == "--help" || arguments[0] == "-help" || arguments[0] == "-h")
        return Convention::Help;
    if (arguments[0] == "--version") return Convention::Version;
    return Convention::None;
}

Outcome<std::optional<LinuxStart>> LinuxSwitch(const std::vector<std::string>& arguments) {
    if (arguments.empty()) return std::optional<LinuxStart>();
    for (const LinuxForm& form : kLinuxForms) {
        if (arguments[0] != form.text) continue;
        LinuxStart start;
        start.surface = form.surface;
        if (form.surface == RunSurface::NamedWindow) {
            if (arguments.size() < 2) {
                return Outcome<std::optional<LinuxStart>>::Failure(std::string(form.text) +
                                                                   " needs the id of an X window");
            }
            const Outcome<uint32_t> id = ParseWindowId(arguments[1], std::string(form.text) + " ");
            if (!id) return Outcome<std::optional<LinuxStart>>::Failure(id.Reason());
            start.windowId = *id;
            start.switchWords = 2;
        }
        return std::optional<LinuxStart>(start);
    }
    return std::optional<LinuxStart>();
}

std::string UsageText() {
    return "Usage: glimtuck [/s | /p | -root | --window-id ID | --window | --help | --version]\n"
           "                [OPTION...]\n"
           "A screensaver: pictograph glyphs hopping over a solid colour or the desktop.\n"
           "\n"
           "  /s, -root       run the saver full screen (inside XSCREENSAVER_WINDOW when a host\n"
           "                  sets it)\n"
           "  --window-id ID  run the saver inside the X window ID (decimal or 0x hexadecimal)\n"
           "  --window        run the saver in an ordinary window, to try it out; close the\n"
           "                  window to end it\n"
           "  /p              preview: end at once, show nothing\n"
           "  -h, --help      print this text\n"
           "  --version       print the version\n"
           "  (none)          open the settings dialog; any other switch does the same\n"
           "\n"
           "Options, after a run switch (/s, -root, --window-id ID, --window), for that run\n"
           "only; the settings file is left as it is:\n" +
           RunOptionsUsage() +
           "\n"
           "Settings: $XDG_CONFIG_HOME/Glimtuck/Glimtuck.ini (~/.config/Glimtuck/Glimtuck.ini).\n"
           "See glimtuck(6).\n";
}

Status RefuseDialogUnderHost(Mode mode, bool hostNamed, std::string_view argumentText) {
    // Both conditions are needed to refuse: other modes pass under a host, and the dialog passes
    // without one.
    if (mode != Mode::Configure || !hostNamed) return Succeeded();
    return Status::Failure("unknown switch \"" + std::string(argumentText) +
                           "\" under a screensaver host (XSCREENSAVER_WINDOW is set); not "
                           "starting");
}

std::optional<std::string> DialogNotice(Mode mode, std::string_view argumentText) {
    if (mode != Mode::Configure || argumentText.empty() || TakeSwitch(argumentText) == "/c")
        return std::nullopt;
    return QuotedText(argumentText) +
           " is not a run switch (those are /s and --root): opening the settings dialog";
}
