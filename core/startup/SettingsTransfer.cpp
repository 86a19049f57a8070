// LoadSettings and SaveSettings over any per-user text store.
#include "startup/SettingsTransfer.h"

#include "app/DecimalText.h"
#include "app/QuotedText.h"

void LoadSettings(TextStore& store, SettingsRecord& record, const WarningSink& warn) {
    for (const SettingKey& key : kSettingKeys) {
        const std::optional<std::string> text = store.Read(key.name);
        int16_t value = key.defaultValue;
        if (text) {
            if (const std::optional<int16_t> parsed = ParseDecimal(*text)) {
                value = *parsed;
            } else {
                warn("setting " + std::string(key.name) + " has the value " + QuotedText(*text) +
                     " in " + store.Location() + ", which is not a whole number from -32768 to " +
                     "32767; using " + DecimalText(key.defaultValue));
            }
        }
        // Each field is stored before the next key is read.
        record.*key.field = value;
    }
}

Status SaveSettings(TextStore& store, const SettingsTexts& texts) {
    for (size_t i = 0; i < kSettingKeys.size(); ++i) {
        store.Write(kSettingKeys[i].name, texts[i]);
    }
    return store.Commit();
}
