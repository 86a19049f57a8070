// Quoting outside text for message lines.
#include "app/QuotedText.h"

namespace {

constexpr size_t kShownCharacters = 40;
constexpr char kMask = '?';

// The length of the well-formed UTF-8 sequence at the start of text and its code point; 0 when
// it is none (a stray or cut sequence, an overlong form, a surrogate, beyond U+10FFFF).
size_t DecodeOne(std::string_view text, char32_t& code) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    size_t length = 0;
    // The range the second byte must lie in rules out overlong forms, surrogates and code
    // points past U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (size_t i = 1; i < length; ++i) {
        const unsigned char next = byte(i);
        const unsigned char from = i == 1 ? low : 0x80, to = i == 1 ? high : 0xBF;
        if (next < from || next > to) return 0;
        code = (code << 6) | (next & 0x3Fu);
    }
    return length;
}

// What a terminal takes as a command, a line break or a change of direction.
bool ActedOn(char32_t code) {
    return code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0x061C || code == 0x200E ||
           code == 0x200F || (code >= 0x2028 && code <= 0x202E) ||
           (code >= 0x2066 && code <= 0x2069);
}

}  // namespace

std::string QuotedText(std::string_view text) {
    std::string shown = "\"";
    size_t characters = 0;
    while (!text.empty() && characters < kShownCharacters) {
        char32_t code = 0;
        const size_t length = DecodeOne(text, code);
        if (length == 0 || ActedOn(code)) {
            // A bad sequence is masked a byte at a time, so what follows it is read again.
            shown += kMask;
            text.remove_prefix(length == 0 ? 1 : length);
        } else {
            shown.append(text.substr(0, length));
            text.remove_prefix(length);
        }
        ++characters;
    }
    if (!text.empty()) shown += "...";
    return shown + "\"";
}
