// The Wayland compositor's outputs as the saver reads them: which one counts as the primary, the
// one whose corner carries the maker's name. Wayland itself names no primary output; KDE's
// compositor lists its outputs in the user's order, the primary first.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// covered: the names of the covered outputs in the order the compositor announced them (an
// empty name for one that gave none); order: the compositor's own order of output names, empty
// where it keeps none. The index in covered of the first of order that is covered; none where
// the compositor names no covered output first, so the layout decides.
std::optional<std::size_t> WaylandPrimaryOutput(const std::vector<std::string>& covered,
                                                const std::vector<std::string>& order);
