// Quoting outside text for message lines.
#include "app/QuotedText.h"

namespace {

constexpr size_t kShownCharacters = 40;

}  // namespace

std::string QuotedText(std::string_view text) {
    std::string shown = "\"";
    for (size_t i = 0; i < text.size() && i < kShownCharacters; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        shown += (c < 0x20 || c == 0x7F) ? '?' : static_cast<char>(c);
    }
    if (text.size() > kShownCharacters) shown += "...";
    return shown + "\"";
}
