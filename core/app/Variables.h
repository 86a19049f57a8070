// The values both windows share: the settings record and the per-object heading tables.
#pragma once

#include <array>
#include <cstdint>

#include "app/SaverSettings.h"

// Room for one more object than the dialog allows.
inline constexpr int kMaxObjects = 201;

struct Variables {
    SettingsRecord SaverSettings;
    std::array<int16_t, kMaxObjects> DirectionY{};
    std::array<int16_t, kMaxObjects> DirectionX{};
};
