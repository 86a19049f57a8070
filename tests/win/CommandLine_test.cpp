// The argument text of a Windows command line, and the mode it selects.
#include "win32/app/FrontEnd.h"

#include <gtest/gtest.h>

#include "app/StartupMode.h"
#include "win32/platform/WideText.h"

namespace {

// Takes raw command lines through ArgumentTextOf, then Narrow, TakeSwitch and ModeFromSwitch, and
// checks both the text after the first step and the mode after the last, so a failure shows which
// half broke. A second test pins down the conversions between wide text and UTF-8.
struct Case {
    const wchar_t* commandLine;
    const wchar_t* argumentText;
    Mode mode;
};

TEST(CommandLine, ArgumentTextFollowsTheProgramNameAndSelectsTheMode) {
    // A closing quote ends the program name even with no space after it.
    const Case cases[] = {
        {L"glimtuck.scr /s", L"/s", Mode::Run},
        {L"\"C:\\Program Files\\glimtuck.scr\" /S", L"/S", Mode::Run},
        {L"\"C:\\a b\\glimtuck.scr\"   /p 1234", L"/p 1234", Mode::Preview},
        {L"C:\\glimtuck.scr\t/c:1234", L"/c:1234", Mode::Configure},
        {L"glimtuck.scr /c", L"/c", Mode::Configure},
        {L"glimtuck.scr", L"", Mode::Configure},
        {L"\"glimtuck.scr\"", L"", Mode::Configure},
        {L"\"glimtuck.scr\"/s", L"/s", Mode::Run},
        {L"glimtuck.scr -s", L"-s", Mode::Configure},
        {L"", L"", Mode::Configure},
    };
    for (const Case& c : cases) {
        const std::wstring text = ArgumentTextOf(c.commandLine);
        EXPECT_EQ(text, c.argumentText) << Narrow(c.commandLine);
        EXPECT_EQ(ModeFromSwitch(TakeSwitch(Narrow(text))), c.mode) << Narrow(c.commandLine);
    }
}

TEST(CommandLine, TextRoundTripsThroughUtf8) {
    const std::wstring wide = L"/c:1234 \u00e9\u25A1";
    EXPECT_EQ(Widen(Narrow(wide)), wide);
    // A round trip alone would pass with any lossless encoding, so the exact bytes are checked
    // too.
    EXPECT_EQ(Narrow(wide), "/c:1234 \xc3\xa9\xe2\x96\xa1");
}

}  // namespace
