// Reading the host's "grabDesktopImages" preference from resource text.
#include "linux/GrabPreference.h"

#include <cctype>
#include <string>
#include <vector>

namespace {

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())) != 0)
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())) != 0)
        text.remove_suffix(1);
    return text;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// Logical lines: a backslash at the end of a physical line joins the next one to it.
std::vector<std::string> LogicalLines(std::string_view text) {
    std::vector<std::string> lines;
    std::string current;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find('\n', start);
        std::string_view line = text.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty() && line.back() == '\\') {
            line.remove_suffix(1);
            current.append(line);
        } else {
            current.append(line);
            lines.push_back(std::move(current));
            current.clear();
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    if (!current.empty()) lines.push_back(std::move(current));
    return lines;
}

// The resource's last component, after its last '.' or '*' binding.
std::string_view LastComponent(std::string_view name) {
    const std::size_t binding = name.find_last_of(".*");
    return binding == std::string_view::npos ? name : name.substr(binding + 1);
}

std::optional<bool> Boolean(std::string_view value) {
    const std::string lower = Lower(value);
    if (lower == "true" || lower == "yes" || lower == "on" || lower == "1") return true;
    if (lower == "false" || lower == "no" || lower == "off" || lower == "0") return false;
    return std::nullopt;
}

}  // namespace

std::optional<bool> GrabDesktopImagesIn(std::string_view resourceText) {
    std::optional<bool> result;
    for (const std::string& line : LogicalLines(resourceText)) {
        const std::string_view trimmed = Trim(line);
        if (trimmed.empty() || trimmed.front() == '!' || trimmed.front() == '#') continue;
        const std::size_t colon = trimmed.find(':');
        if (colon == std::string_view::npos) continue;
        const std::string_view name = Trim(trimmed.substr(0, colon));
        // The instance name or its class, which differs only in the first letter's case.
        if (Lower(LastComponent(name)) != Lower(kGrabDesktopImagesName)) continue;
        const std::optional<bool> value = Boolean(Trim(trimmed.substr(colon + 1)));
        if (!value) continue;
        // One line that forbids is enough: privacy before every other line.
        if (!*value) return false;
        result = true;
    }
    return result;
}

bool DesktopImagesAllowed(std::optional<bool> fromResources, std::optional<bool> fromSettingsFile) {
    return fromResources.value_or(true) && fromSettingsFile.value_or(true);
}
