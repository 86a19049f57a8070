// Which Wayland output counts as the primary.
#include "linux/WaylandOutputs.h"

#include <algorithm>

std::optional<std::size_t> WaylandPrimaryOutput(const std::vector<std::string>& covered,
                                                const std::vector<std::string>& order) {
    for (const std::string& name : order) {
        if (name.empty()) continue;
        const auto found = std::find(covered.begin(), covered.end(), name);
        if (found != covered.end()) return static_cast<std::size_t>(found - covered.begin());
    }
    return std::nullopt;
}
