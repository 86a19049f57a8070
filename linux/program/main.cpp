// Entry of the Linux program: the conventions read before the switch (--help, --version,
// XScreenSaver's forms, a host's refusals), the run options after it, then the start-up every
// front end runs.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/StartupMode.h"
#include "app/Variables.h"
#include "app/Warning.h"
#include "linux/HostWindowId.h"
#include "linux/LinuxStartup.h"
#include "linux/RunOptions.h"
#include "program/FrontEnd.h"
#include "program/Process.h"
#include "startup/Startup.h"

int main(int argc, char* argv[]) {
    // The argument text as the host gave it. Qt sees only the program name, so none of its own
    // options ("-display", "-platform", ...) is ever taken from our arguments.
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const std::string argumentText = ArgumentText(arguments);
    // Decided before the settings are read, so warnings about the file never mix into them.
    switch (ConventionFromArguments(arguments)) {
        case Convention::Help:
            std::fputs(UsageText().c_str(), stdout);
            return 0;
        case Convention::Version:
            std::printf("glimtuck %s\n", GLIMTUCK_VERSION);
            return 0;
        case Convention::None:
            break;
    }
    // Every warning of the rules and the front end: one line on standard error.
    const WarningSink warn = StderrWarnings();
    // XScreenSaver's habitual forms first; the host's switch table decides everything else.
    const Outcome<std::optional<LinuxStart>> linuxForm = LinuxSwitch(arguments);
    if (!linuxForm) {
        warn(linuxForm.Reason() + "; not starting");
        return 1;
    }
    const std::optional<LinuxStart>& form = *linuxForm;
    const Mode mode = form ? form->mode : ModeFromSwitch(TakeSwitch(argumentText));
    if (const Status allowed =
            RefuseDialogUnderHost(mode, std::getenv(kHostWindowVariable) != nullptr, argumentText);
        !allowed) {
        warn(allowed.Reason());
        return 1;
    }
    if (const std::optional<std::string> notice = DialogNotice(mode, argumentText)) warn(*notice);
    // The options after a run switch: this run's settings over the stored ones, never stored.
    SettingValues given;
    if (mode == Mode::Run) {
        const Outcome<RunOptions> options =
            RunOptionsAfterSwitch(arguments, form ? form->switchWords : 1);
        if (!options) {
            warn(options.Reason() + "; not starting");
            return 1;
        }
        if (!options->notice.empty()) warn(options->notice);
        given = options->values;
    }
    // The saver ends the same way, full screen or in a host's window, however it is asked to.
    if (mode == Mode::Run) EndQuietlyOnTermination();

    static char programName[] = "glimtuck";
    FrontEnd parts(argc > 0 ? argv[0] : programName, form, warn);
    Variables variables;
    EndProgram(StartUp(mode, parts, variables, warn, given));
}
