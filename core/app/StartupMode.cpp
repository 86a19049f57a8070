// Switch parsing for start-up.
#include "app/StartupMode.h"

#include "app/Trimmed.h"

// Turns a command line into a mode in three steps: arguments "/S" and "x" join to "/S x", are cut
// and lower-cased to "/s", and select Run. No arguments give an empty text, hence Configure.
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

std::optional<uint32_t> ConfigureOwner(std::string_view argumentText) {
    constexpr size_t kColon = 2;
    if (TakeSwitch(argumentText) != "/c" || argumentText.size() <= kColon ||
        argumentText[kColon] != ':') {
        return std::nullopt;
    }
    const std::string_view digits = Trimmed(argumentText.substr(kColon + 1));
    if (digits.empty()) return std::nullopt;
    uint64_t handle = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        handle = handle * 10 + static_cast<uint64_t>(c - '0');
        if (handle > UINT32_MAX) return std::nullopt;
    }
    if (handle == 0) return std::nullopt;
    return static_cast<uint32_t>(handle);
}
