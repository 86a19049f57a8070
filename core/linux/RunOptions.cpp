// The run options: one table of what each sets and which control's range it keeps to.
#include "linux/RunOptions.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <string_view>

#include "app/DecimalText.h"
#include "app/QuotedText.h"
#include "settings/SettingsControls.h"

namespace {

enum class ValueForm { Number, Tint, Colour, None };

struct RunOption {
    std::string_view name;
    std::string_view valueName;  // as the usage text shows it
    ValueForm form;
    int16_t SettingsRecord::*field;  // Colour sets the three components instead
    ScrollRange range;               // Number and Tint
    int16_t fixedValue;              // None
    std::string_view what;
};

// What the check box stores, unticked and ticked.
constexpr int16_t kUnticked = 0;
constexpr int16_t kTicked = 1;
constexpr std::string_view kColourForm = "#RRGGBB";

constexpr std::array<RunOption, 8> kRunOptions{{
    {"--objects", "N", ValueForm::Number, &SettingsRecord::NumberOfObjects,
     Entry(ControlId::HScroll1).range, 0, "how many glyphs"},
    {"--size", "N", ValueForm::Number, &SettingsRecord::ObjectSize,
     Entry(ControlId::HScroll2).range, 0, "glyph size in points"},
    {"--jump-speed", "N", ValueForm::Number, &SettingsRecord::JumpSpeed,
     Entry(ControlId::HScroll3).range, 0, "longest hop of a glyph per tick"},
    {"--speed", "N", ValueForm::Number, &SettingsRecord::OverallSpeed,
     Entry(ControlId::HScroll4).range, 0, "overall speed, higher is faster"},
    {"--tint", "NAME", ValueForm::Tint, &SettingsRecord::ObjectTint, kObjectTintRange, 0,
     "the glyphs' colours"},
    {"--back-colour",
     kColourForm,
     ValueForm::Colour,
     nullptr,
     {},
     0,
     "the back colour (the # may be left out)"},
    {"--transparent",
     "",
     ValueForm::None,
     &SettingsRecord::DesktopBackground,
     {},
     kTicked,
     "the glyphs over a snapshot of the desktop"},
    {"--no-transparent",
     "",
     ValueForm::None,
     &SettingsRecord::DesktopBackground,
     {},
     kUnticked,
     "the glyphs over the back colour"},
}};

// A tint as a command line writes it: one word, its blanks as hyphens ("Light-Blue").
std::string TintWord(std::string_view name) {
    std::string word(name);
    for (char& c : word) {
        if (c == ' ') c = '-';
    }
    return word;
}

// Case and blank-or-hyphen do not matter, so "light blue" and "LIGHT-BLUE" name one tint.
std::string Folded(std::string_view text) {
    std::string folded = TintWord(text);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
}

std::string TintList() {
    std::string list;
    for (std::string_view name : kTintNames) {
        if (!list.empty()) list += ", ";
        list += TintWord(name);
    }
    return list;
}

std::string RangeText(ScrollRange range) {
    return DecimalText(range.minimum) + " to " + DecimalText(range.maximum);
}

// What the option wants, for its refusal.
std::string Wanted(const RunOption& option) {
    switch (option.form) {
        case ValueForm::Number:
            return "a number from " + RangeText(option.range);
        case ValueForm::Tint:
            return "a tint (" + TintList() + ")";
        case ValueForm::Colour:
            return "a colour " + std::string(kColourForm);
        case ValueForm::None:
            break;
    }
    return {};
}

std::optional<int16_t> Number(std::string_view text, ScrollRange range) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [next, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || text[0] == '-' || error != std::errc() || next != end) return std::nullopt;
    if (value < range.minimum || value > range.maximum) return std::nullopt;
    return static_cast<int16_t>(value);
}

std::optional<int16_t> Tint(std::string_view text) {
    for (std::size_t index = 0; index < kTintNames.size(); ++index) {
        if (Folded(text) == Folded(kTintNames[index])) return static_cast<int16_t>(index);
    }
    return std::nullopt;
}

constexpr std::size_t kColourDigits = 6;

std::optional<std::array<int16_t, 3>> Colour(std::string_view text) {
    if (!text.empty() && text[0] == '#') text.remove_prefix(1);
    if (text.size() != kColourDigits) return std::nullopt;
    const auto hexDigit = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    };
    if (!std::all_of(text.begin(), text.end(), hexDigit)) return std::nullopt;
    std::array<int16_t, 3> rgb{};
    for (std::size_t i = 0; i < rgb.size(); ++i) {
        int component = 0;
        const char* first = text.data() + 2 * i;
        const auto [next, error] = std::from_chars(first, first + 2, component, 16);
        if (error != std::errc() || next != first + 2) return std::nullopt;
        rgb[i] = static_cast<int16_t>(component);
    }
    return rgb;
}

// The option a word names, with one hyphen or two.
const RunOption* OptionNamed(std::string_view word) {
    for (const RunOption& option : kRunOptions) {
        if (word == option.name || word == option.name.substr(1)) return &option;
    }
    return nullptr;
}

// The setting values a value word gives the option; nothing when the word is not one.
std::optional<SettingValues> ValuesOf(const RunOption& option, std::string_view text) {
    switch (option.form) {
        case ValueForm::Number:
            if (const auto n = Number(text, option.range)) return SettingValues{{option.field, *n}};
            break;
        case ValueForm::Tint:
            if (const auto t = Tint(text)) return SettingValues{{option.field, *t}};
            break;
        case ValueForm::Colour:
            if (const auto rgb = Colour(text)) {
                return SettingValues{{&SettingsRecord::RGBColorR, (*rgb)[0]},
                                     {&SettingsRecord::RGBColorG, (*rgb)[1]},
                                     {&SettingsRecord::RGBColorB, (*rgb)[2]}};
            }
            break;
        case ValueForm::None:
            break;
    }
    return std::nullopt;
}

}  // namespace

Outcome<RunOptions> RunOptionsAfterSwitch(const std::vector<std::string>& arguments,
                                          std::size_t switchWords) {
    RunOptions options;
    std::string ignored;
    for (std::size_t i = switchWords; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        const RunOption* option = OptionNamed(word);
        if (option == nullptr) {
            ignored += (ignored.empty() ? "" : " ") + word;
            continue;
        }
        if (option->form == ValueForm::None) {
            options.values.push_back({option->field, option->fixedValue});
            continue;
        }
        if (i + 1 == arguments.size()) {
            return Outcome<RunOptions>::Failure(word + " needs " + Wanted(*option));
        }
        const std::string& text = arguments[++i];
        const std::optional<SettingValues> values = ValuesOf(*option, text);
        if (!values) {
            return Outcome<RunOptions>::Failure(word + " " + QuotedText(text) + " is not " +
                                                Wanted(*option));
        }
        options.values.insert(options.values.end(), values->begin(), values->end());
    }
    if (!ignored.empty()) {
        options.notice = "ignoring " + QuotedText(ignored) +
                         " after the run switch: no option of glimtuck (see --help)";
    }
    return options;
}

std::string RunOptionsUsage() {
    constexpr std::size_t kColumn = 25;
    constexpr std::size_t kWidth = 79;
    std::string text;
    for (const RunOption& option : kRunOptions) {
        std::string line = "  ";
        line.append(option.name);
        if (!option.valueName.empty()) line.append(" ").append(option.valueName);
        line.resize(std::max(line.size() + 1, kColumn), ' ');
        line += option.what;
        if (option.form == ValueForm::Number) line += ", " + RangeText(option.range);
        if (option.form == ValueForm::Tint) {
            line += ":";
            for (std::string_view name : kTintNames) {
                const std::string word = std::string(" ").append(TintWord(name)).append(",");
                if (line.size() + word.size() > kWidth) {
                    text += line + "\n";
                    line = std::string(kColumn - 1, ' ');
                }
                line += word;
            }
            line.pop_back();
        }
        text += line + "\n";
    }
    return text;
}
