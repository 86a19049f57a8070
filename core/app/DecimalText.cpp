// Decimal text to and from signed 16-bit values, with exact half-to-even rounding.
#include "app/DecimalText.h"

#include <cstdint>

#include "app/Trimmed.h"

namespace {

constexpr int64_t kMaxMagnitude = 32768;  // |INT16_MIN|; anything beyond is out of range

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::string DecimalText(int16_t value) {
    return std::to_string(value);
}

std::optional<int16_t> ParseDecimal(std::string_view text) {
    text = Trimmed(text);

    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }

    // Whole part, saturated just above the range so long texts cannot overflow.
    int64_t whole = 0;
    size_t pos = 0;
    size_t wholeDigits = 0;
    for (; pos < text.size() && IsDigit(text[pos]); ++pos, ++wholeDigits) {
        whole = whole * 10 + (text[pos] - '0');
        if (whole > kMaxMagnitude + 1) whole = kMaxMagnitude + 1;
    }

    // Fraction compared exactly with one half: first digit above 5, or 5 followed by any
    // non-zero digit, rounds up; exactly 5 is a tie.
    enum class Half { Below, Tie, Above } half = Half::Below;
    size_t fractionDigits = 0;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        bool firstDigit = true;
        bool restNonZero = false;
        int first = 0;
        for (; pos < text.size() && IsDigit(text[pos]); ++pos, ++fractionDigits) {
            if (firstDigit) {
                first = text[pos] - '0';
                firstDigit = false;
            } else if (text[pos] != '0') {
                restNonZero = true;
            }
        }
        if (first > 5 || (first == 5 && restNonZero)) {
            half = Half::Above;
        } else if (first == 5) {
            half = Half::Tie;
        }
    }
    if (pos != text.size() || wholeDigits + fractionDigits == 0) return std::nullopt;

    int64_t magnitude = whole;
    if (half == Half::Above || (half == Half::Tie && whole % 2 != 0)) ++magnitude;
    const int64_t value = negative ? -magnitude : magnitude;
    if (value < INT16_MIN || value > INT16_MAX) return std::nullopt;
    return static_cast<int16_t>(value);
}
