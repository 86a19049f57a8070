// The run options through the real program, as XScreenSaver's settings produce them from the
// installed configuration file: every argument it can give runs the saver, a value beyond a
// slider's ends is refused with its line, the file is well-formed and --help lists every option;
// given options show on the screen for that run and leave the settings file alone.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

#include "XHarness.h"

using namespace std::chrono_literals;

namespace {

using Attributes = std::map<std::string, std::string>;

// The controls of the configuration file that put words on the command line.
struct Controls {
    std::vector<Attributes> numbers;
    std::vector<std::string> choices;  // every arg-set and arg-unset of options and check boxes
};

std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Controls ReadControls() {
    const std::string xml = Slurp(GLIMTUCK_XSCREENSAVER_CONFIG);
    const std::regex element(R"re(<(number|boolean|option)\b([^>]*)/>)re");
    const std::regex attribute(R"re(([\w-]+)="([^"]*)")re");
    Controls controls;
    for (auto e = std::sregex_iterator(xml.begin(), xml.end(), element);
         e != std::sregex_iterator(); ++e) {
        Attributes attributes;
        const std::string text = (*e)[2].str();
        for (auto a = std::sregex_iterator(text.begin(), text.end(), attribute);
             a != std::sregex_iterator(); ++a)
            attributes[(*a)[1].str()] = (*a)[2].str();
        if ((*e)[1] == "number") {
            controls.numbers.push_back(attributes);
            continue;
        }
        for (const char* key : {"arg-set", "arg-unset"})
            if (attributes.count(key)) controls.choices.push_back(attributes[key]);
    }
    return controls;
}

// A number's argument at a value: its "%" replaced, as xscreensaver-settings does.
std::string ArgumentAt(const Attributes& number, const std::string& value) {
    std::string arg = number.at("arg");
    arg.replace(arg.find('%'), 1, value);
    return arg;
}

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

std::string Usage() {
    std::string text;
    FILE* out = popen((e2e::ProgramPath() + " --help").c_str(), "r");
    if (out == nullptr) return text;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;)
        text.append(buffer, n);
    pclose(out);
    return text;
}

int OurLines(const std::string& text) {
    int lines = 0;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines += line.rfind("glimtuck: ", 0) == 0;
    return lines;
}

class RunOptionsE2E : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Ok()) << "Xvfb did not start";
        ASSERT_FALSE(controls.numbers.empty());
        ASSERT_FALSE(controls.choices.empty());
    }
    e2e::Xvfb server{640, 480};
    const Controls controls = ReadControls();
};

}  // namespace

TEST_F(RunOptionsE2E, TheConfigurationIsWellFormedAndTheUsageListsEveryOption) {
    e2e::ConfigHome config;
    support::ChildProcess lint(config.Path(), {"xmllint", "--noout", GLIMTUCK_XSCREENSAVER_CONFIG},
                               [] {});
    EXPECT_EQ(lint.WaitExit(10s).value_or(-1), 0) << lint.Stderr();
    EXPECT_EQ(lint.Stderr(), "");

    const std::string usage = Usage();
    for (const Attributes& number : controls.numbers) {
        const std::string option = Words(number.at("arg")).front();
        // The option's line gives the slider's range.
        const std::regex line("\n  " + option + " N +[^\n]*, " + number.at("low") + " to " +
                              number.at("high") + "\n");
        EXPECT_TRUE(std::regex_search(usage, line)) << option << " in\n" << usage;
    }
    for (const std::string& choice : controls.choices) {
        for (const std::string& word : Words(choice))
            EXPECT_NE(usage.find(word), std::string::npos) << word << " in\n" << usage;
    }
}

// Each run takes every slider at one of its lowest, highest and default values and a share of
// the choices, so every argument the file can produce reaches the real program.
TEST_F(RunOptionsE2E, EveryArgumentTheConfigurationProducesRunsTheSaver) {
    e2e::ConfigHome config;
    const std::vector<std::string> points = {"low", "high", "default"};
    for (size_t run = 0; run < points.size(); ++run) {
        std::vector<std::string> args{"--root"};
        for (const Attributes& number : controls.numbers) {
            for (const std::string& word : Words(ArgumentAt(number, number.at(points[run]))))
                args.push_back(word);
        }
        for (size_t i = run; i < controls.choices.size(); i += points.size()) {
            for (const std::string& word : Words(controls.choices[i]))
                args.push_back(word);
        }
        std::string line;
        for (const std::string& a : args)
            line += " " + a;
        SCOPED_TRACE(line);
        e2e::Program saver(server, config, args);
        ASSERT_TRUE(
            e2e::WaitUntil([&] { return server.CoveredByAWindow() || !saver.Running(); }, 10s));
        ASSERT_TRUE(saver.Running())
            << "ended with " << saver.WaitExit(0ms).value_or(-1) << ": " << saver.Stderr();
        server.TapKey(XK_a);
        EXPECT_EQ(saver.WaitExit(5s).value_or(-1), 0) << saver.Stderr();
        EXPECT_EQ(OurLines(saver.Stderr()), 0) << saver.Stderr();
        EXPECT_TRUE(e2e::WaitUntil([&] { return !server.CoveredByAWindow(); }, 5s));
    }
}

// One step beyond a slider's ends, the program refuses the value in one line and ends with 1.
TEST_F(RunOptionsE2E, AValueBeyondASlidersEndsIsRefusedWithItsLine) {
    e2e::ConfigHome config;
    for (const Attributes& number : controls.numbers) {
        for (const int value :
             {std::stoi(number.at("low")) - 1, std::stoi(number.at("high")) + 1}) {
            const std::vector<std::string> words = Words(ArgumentAt(number, std::to_string(value)));
            SCOPED_TRACE(words.front() + " " + std::to_string(value));
            std::vector<std::string> args{"--root"};
            args.insert(args.end(), words.begin(), words.end());
            e2e::Program saver(server, config, args);
            EXPECT_EQ(saver.WaitExit(5s).value_or(-1), 1) << saver.Stderr();
            EXPECT_EQ(saver.Stderr(), "glimtuck: " + words.front() + " \"" + std::to_string(value) +
                                          "\" is not a number from " + number.at("low") + " to " +
                                          number.at("high") + "; not starting\n");
        }
    }
    EXPECT_TRUE(server.MappedTopLevels().empty()) << "a refused run showed a window";
}

// The options hold for the run they are given to: the screen shows the given back colour, a
// later run without them the stored one, and the settings file is never written.
TEST_F(RunOptionsE2E, GivenOptionsHoldForTheirRunOnly) {
    e2e::ConfigHome config;
    config.Write({{"NumberOfObjects", "1"},
                  {"ObjectSize", "8"},
                  {"RGBColorR", "200"},
                  {"RGBColorG", "0"},
                  {"RGBColorB", "0"}});
    const std::string stored = Slurp(config.IniPath());
    const auto writeTime = std::filesystem::last_write_time(config.IniPath());
    struct Case {
        std::vector<std::string> args;
        e2e::Rgb back;
    };
    const std::vector<Case> cases = {
        {{"--root", "--back-colour", "#0000c8", "--objects", "2"}, {0, 0, 200}},
        {{"/s", "--back-colour", "00C800"}, {0, 200, 0}},
        {{"--root"}, {200, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        e2e::Program saver(server, config, c.args);
        ASSERT_TRUE(e2e::WaitUntil(
            [&] { return server.CoveredByAWindow() && server.Grab(5, 5, 1, 1).At(0, 0) == c.back; },
            10s))
            << saver.Stderr();
        server.TapKey(XK_a);
        EXPECT_EQ(saver.WaitExit(5s).value_or(-1), 0) << saver.Stderr();
        EXPECT_TRUE(e2e::WaitUntil([&] { return !server.CoveredByAWindow(); }, 5s));
    }
    EXPECT_EQ(Slurp(config.IniPath()), stored);
    EXPECT_EQ(std::filesystem::last_write_time(config.IniPath()), writeTime);
}

// A switch that is no run switch opens the dialog, as any other switch does, and says so.
TEST_F(RunOptionsE2E, ASwitchThatIsNoRunSwitchOpensTheDialogWithOneLine) {
    for (const char* typo : {"-s", "--fullscreen"}) {
        SCOPED_TRACE(typo);
        e2e::ConfigHome config;
        e2e::Program dialog(server, config, {typo});
        ASSERT_TRUE(e2e::WaitUntil([&] { return !server.MappedTopLevels().empty(); }, 10s))
            << dialog.Stderr();
        EXPECT_FALSE(server.CoveredByAWindow()) << "the saver ran";
        server.TapKey(XK_Escape);
        EXPECT_EQ(dialog.WaitExit(5s).value_or(-1), 0) << dialog.Stderr();
        EXPECT_EQ(OurLines(dialog.Stderr()), 1) << dialog.Stderr();
        EXPECT_NE(dialog.Stderr().find("glimtuck: \"" + std::string(typo) +
                                       "\" is not a run switch (those are /s and --root): "
                                       "opening the settings dialog\n"),
                  std::string::npos)
            << dialog.Stderr();
        EXPECT_FALSE(std::filesystem::exists(config.IniPath())) << "Escape stored the settings";
    }
}
