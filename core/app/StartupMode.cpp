// Switch parsing for start-up.
#include "app/StartupMode.h"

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
