// Switch parsing for start-up, and the conventions a Linux saver follows around it.
#include "app/StartupMode.h"

std::string ArgumentText(const std::vector<std::string>& arguments) {
    std::string text;
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) text += ' ';
        text += arguments[i];
    }
    return text;
}

std::string TakeSwitch(std::string_view argumentText) {
    std::string result(argumentText.substr(0, 2));
    for (char& c : result) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return result;
}

Mode ModeFromSwitch(std::string_view switchText) {
    if (switchText == "/p") return Mode::Preview;
    if (switchText == "/s") return Mode::Run;
    return Mode::Configure;
}

Convention ConventionFromArguments(const std::vector<std::string>& arguments) {
    if (arguments.empty()) return Convention::None;
    if (arguments[0] == "--help") return Convention::Help;
    if (arguments[0] == "--version") return Convention::Version;
    return Convention::None;
}

std::string UsageText() {
    return "Usage: glimtuck [/s | /p | --help | --version]\n"
           "A screensaver: pictograph glyphs hopping over a solid colour or the desktop.\n"
           "\n"
           "  /s         run the saver (inside XSCREENSAVER_WINDOW when a host sets it)\n"
           "  /p         preview: end at once, show nothing\n"
           "  --help     print this text\n"
           "  --version  print the version\n"
           "  (none)     open the settings dialog; any other switch does the same\n"
           "\n"
           "Settings: $XDG_CONFIG_HOME/Glimtuck/Glimtuck.ini (~/.config/Glimtuck/Glimtuck.ini).\n"
           "See glimtuck(6).\n";
}

Status RefuseDialogUnderHost(Mode mode, bool hostNamed, std::string_view argumentText) {
    if (mode != Mode::Configure || !hostNamed) return Succeeded();
    return Status::Failure("unknown switch \"" + std::string(argumentText) +
                           "\" under a screensaver host (XSCREENSAVER_WINDOW is set); not "
                           "starting");
}
