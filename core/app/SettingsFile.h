// The settings file's text: one group of keys, read tolerantly and written as "[Settings]" then
// "Key=Value" lines in key order, the same bytes earlier versions wrote, so files written by any
// version read back.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// A real file is under 300 bytes; anything this large is not a settings file worth parsing.
inline constexpr size_t kLargestSettingsFile = size_t{1} << 20;

using SettingsValues = std::map<std::string, std::string, std::less<>>;

struct SettingsFileText {
    // The keys of the group and their texts, quotes and escapes undone; a later line wins.
    SettingsValues values;
    // What a rewrite does not keep, as read: comments, other groups, lines that are no key.
    std::vector<std::string> dropped;
    // Those of the group's dropped lines that a control character spoiled, which a reader warns
    // of.
    std::vector<std::string> withControls;
};

SettingsFileText ParseSettingsFile(std::string_view text);

std::string FormatSettingsFile(const SettingsValues& values);

// The dropped lines for a message: the first few quoted and the count of the rest; empty when
// nothing was dropped.
std::string DroppedSummary(const std::vector<std::string>& dropped);
