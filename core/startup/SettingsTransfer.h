// The settings record to and from the per-user store: LoadSettings and SaveSettings over any
// TextStore.
#pragma once

#include <array>
#include <string>

#include "app/Outcome.h"
#include "app/SaverSettings.h"
#include "app/Warning.h"
#include "ports/TextStore.h"

// Reads the nine keys in store order; a key that is absent takes its default, a text that is
// not a decimal number fitting 16 bits takes its default and raises one warning.
void LoadSettings(TextStore& store, SettingsRecord& record, const WarningSink& warn);

// The nine texts in store order, one per key.
using SettingsTexts = std::array<std::string, 9>;

// Writes the nine texts in store order and commits; the store's reason when the save failed.
Status SaveSettings(TextStore& store, const SettingsTexts& texts);
