// Reading and writing the settings file's text, with no file system access.
#include "app/SettingsFile.h"

#include <algorithm>

#include "app/QuotedText.h"
#include "app/Trimmed.h"

namespace {

// Turns settings text into key and value pairs plus a list of what it could not use, and turns
// such pairs back into text. Parsing takes one line at a time and remembers whether it is inside
// the wanted group; lines it cannot use are kept for DroppedSummary to report. Quoted and Unquoted
// are a matched pair: an escape written by one must be understood by the other. Whether a value
// makes sense as a setting is not judged here.
constexpr std::string_view kGroup = "Settings";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr size_t kDroppedShown = 3;

bool HasControlCharacter(std::string_view text) {
    // Compared as unsigned, so the bytes of UTF-8 text from 0x80 up do not count as controls.
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return (u < 0x20 && c != '\t') || u == 0x7F;
    });
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A value in double quotes with backslash escapes; any other value is taken as it stands.
std::string Unquoted(std::string_view value) {
    // A lone quote mark is both front and back, hence the size test.
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') return std::string(value);
    std::string text;
    for (size_t i = 1; i + 1 < value.size(); ++i) {
        char c = value[i];
        // The escaped character must lie before the closing quote, so a backslash right before
        // that quote stays a plain backslash.
        if (c == '\\' && i + 2 < value.size()) {
            c = value[++i];
            if (c == 'n') c = '\n';
            if (c == 'r') c = '\r';
            if (c == 't') c = '\t';
            // Both digits must lie inside the quotes: \x41 gives 4 * 16 + 1 = 65, an 'A'.
            // Otherwise the x is kept as a letter.
            if (c == 'x' && i + 3 < value.size() && HexValue(value[i + 1]) >= 0 &&
                HexValue(value[i + 2]) >= 0) {
                c = static_cast<char>(HexValue(value[i + 1]) * 16 + HexValue(value[i + 2]));
                i += 2;
            }
        }
        text += c;
    }
    return text;
}

bool IsBare(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' ||
           c == '+' || c == '.' || c == '_';
}

// Decimal text stays bare, as it always was; anything else is quoted so it reads back whole.
std::string Quoted(std::string_view value) {
    // An empty value passes too and is written as nothing after the equals sign, which reads back
    // as empty.
    if (std::all_of(value.begin(), value.end(), IsBare)) return std::string(value);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text = "\"";
    for (char c : value) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            text += '\\';
            text += c;
        } else if (c == '\n') {
            text += "\\n";
        } else if (c == '\r') {
            text += "\\r";
        } else if (c == '\t') {
            text += "\\t";
        } else if (u < 0x20 || u == 0x7F) {
            // Always two digits, as Unquoted requires: 0x1B becomes \x1b. Written raw, the byte
            // would get the whole line dropped on reading.
            text += "\\x";
            text += kHex[u >> 4];
            text += kHex[u & 0xF];
        } else {
            text += c;
        }
    }
    return text + "\"";
}

}  // namespace

SettingsFileText ParseSettingsFile(std::string_view text) {
    SettingsFileText parsed;
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        parsed.dropped.emplace_back(kByteOrderMark);
        text.remove_prefix(kByteOrderMark.size());
    }
    bool inGroup = false;
    while (!text.empty()) {
        const size_t end = std::min(text.find('\n'), text.size());
        std::string_view raw = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        const std::string_view line = Trimmed(raw, kLineBlanks);
        if (line.empty()) continue;

        const size_t equals = line.find('=');
        const bool header = line.front() == '[' && line.back() == ']';
        const bool comment = line.front() == ';' || line.front() == '#';
        if (header && !HasControlCharacter(line)) {
            inGroup = Trimmed(line.substr(1, line.size() - 2), kLineBlanks) == kGroup;
            if (inGroup) continue;
        } else if (inGroup && !comment && line.front() != '[' && !HasControlCharacter(line) &&
                   equals != std::string_view::npos &&
                   !Trimmed(line.substr(0, equals), kLineBlanks).empty()) {
            parsed.values[std::string(Trimmed(line.substr(0, equals), kLineBlanks))] =
                Unquoted(Trimmed(line.substr(equals + 1), kLineBlanks));
            continue;
        }
        if (inGroup && HasControlCharacter(line)) parsed.withControls.emplace_back(raw);
        parsed.dropped.emplace_back(raw);
    }
    return parsed;
}

std::string FormatSettingsFile(const SettingsValues& values) {
    std::string text = "[";
    text.append(kGroup).append("]\n");
    for (const auto& [key, value] : values)
        text += key + "=" + Quoted(value) + "\n";
    return text;
}

std::string DroppedSummary(const std::vector<std::string>& dropped) {
    std::string summary;
    for (size_t i = 0; i < dropped.size() && i < kDroppedShown; ++i) {
        if (i > 0) summary += ", ";
        summary += dropped[i] == kByteOrderMark ? "a byte-order mark" : QuotedText(dropped[i]);
    }
    // Five dropped entries show three, then " and 2 more lines".
    if (dropped.size() > kDroppedShown) {
        summary += " and " + std::to_string(dropped.size() - kDroppedShown) + " more lines";
    }
    return summary;
}
