// Parsing the host's window id: hexadecimal with 0x or decimal, X resource ids only.
#include "linux/HostWindowId.h"

#include "app/QuotedText.h"
#include "app/Trimmed.h"

namespace {

// X resource ids use the low 29 bits; 0 is None.
constexpr uint64_t kLargestResourceId = 0x1FFFFFFF;

// A digit too large for the base fails the last test: 'a' is 10 in base 16 but -1 in base 10. A
// character outside the three ranges stays at -1.
int DigitValue(char c, int base) {
    int value = -1;
    if (c >= '0' && c <= '9') value = c - '0';
    if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
    return value < base ? value : -1;
}

Outcome<uint32_t> Invalid(std::string_view source, std::string_view value, const char* why) {
    return Outcome<uint32_t>::Failure(std::string(source) + QuotedText(value) + " " + why);
}

}  // namespace

HostWindowRequest ParseHostWindow(std::optional<std::string_view> value) {
    // Not set is a success without an id; a value that is set but blank goes on to ParseWindowId
    // and fails there.
    if (!value) return HostWindowRequest(std::nullopt);
    const Outcome<uint32_t> id = ParseWindowId(*value, std::string(kHostWindowVariable) + "=");
    if (!id) return HostWindowRequest::Failure(id.Reason());
    return HostWindowRequest(*id);
}

Outcome<uint32_t> ParseWindowId(std::string_view value, std::string_view source) {
    const std::string_view text = Trimmed(value);
    // The reason gets the value as given, not the trimmed text.
    if (text.empty()) return Invalid(source, value, "is empty, not an X window id");

    int base = 10;
    std::string_view digits = text;
    // Only the prefix selects the base, so "010" is ten, not octal eight.
    if (digits.size() >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        base = 16;
        digits.remove_prefix(2);
    }
    // Catches "0x" with nothing after it, which would otherwise leave id at 0 and be reported as
    // None.
    if (digits.empty()) return Invalid(source, value, "is not an X window id");

    uint64_t id = 0;
    for (char c : digits) {
        const int digit = DigitValue(c, base);
        if (digit < 0) return Invalid(source, value, "is not an X window id");
        id = id * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
        // Tested after each digit, so id never passes 0x1FFFFFFF before the next multiplication
        // and 64 bits cannot overflow, however long the text. 536870912 is refused at its last
        // digit.
        if (id > kLargestResourceId) {
            return Invalid(source, value, "is out of the range of X window ids");
        }
    }
    if (id == 0) return Invalid(source, value, "names no window (0 is None)");

    return Outcome<uint32_t>(static_cast<uint32_t>(id));
}
