// The nine user settings, their store keys and the one table of defaults.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Warning.h"

// Field order is the declared order of the record, not the store order.
struct SettingsRecord {
    int16_t RGBColorR = 0;
    int16_t RGBColorG = 0;
    int16_t RGBColorB = 0;
    int16_t DesktopBackground = 0;
    int16_t ObjectTint = 0;
    int16_t JumpSpeed = 0;
    int16_t OverallSpeed = 0;
    int16_t ObjectSize = 0;
    int16_t NumberOfObjects = 0;

    friend bool operator==(const SettingsRecord&, const SettingsRecord&) = default;
};

struct SettingKey {
    std::string_view name;
    int16_t SettingsRecord::*field;
    int16_t defaultValue;
};

// Store order: the order in which the keys are read and written.
inline constexpr std::array<SettingKey, 9> kSettingKeys{{
    {"DesktopBackground", &SettingsRecord::DesktopBackground, 0},
    {"ObjectTint", &SettingsRecord::ObjectTint, 0},
    {"JumpSpeed", &SettingsRecord::JumpSpeed, 20},
    {"OverallSpeed", &SettingsRecord::OverallSpeed, 950},
    {"ObjectSize", &SettingsRecord::ObjectSize, 30},
    {"NumberOfObjects", &SettingsRecord::NumberOfObjects, 100},
    {"RGBColorR", &SettingsRecord::RGBColorR, 128},
    {"RGBColorG", &SettingsRecord::RGBColorG, 0},
    {"RGBColorB", &SettingsRecord::RGBColorB, 0},
}};

// The defaults, shared by LoadSettings and the dialog's Default button.
constexpr SettingsRecord DefaultSettings() {
    SettingsRecord record;
    for (const SettingKey& key : kSettingKeys) {
        record.*key.field = key.defaultValue;
    }
    return record;
}

// One setting given for a single run (a command-line option): laid over the loaded record and
// never stored.
struct SettingValue {
    int16_t SettingsRecord::*field;
    int16_t value;

    friend bool operator==(const SettingValue&, const SettingValue&) = default;
};
using SettingValues = std::vector<SettingValue>;

// In the order given, so a later value of a setting wins.
inline void ApplySettingValues(const SettingValues& values, SettingsRecord& record) {
    for (const SettingValue& v : values) {
        record.*v.field = v.value;
    }
}
