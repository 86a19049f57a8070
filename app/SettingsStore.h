// The per-user settings store: an INI file under the user's configuration folder.
#pragma once

#include <QSettings>

#include "app/SaverSettings.h"

// The only class that touches QSettings.
class SettingsStore final : public TextStore {
public:
    // $XDG_CONFIG_HOME/Glimtuck/Glimtuck.ini (default ~/.config), group "Settings".
    SettingsStore();

    std::optional<std::string> Read(std::string_view key) override;
    void Write(std::string_view key, std::string_view text) override;
    bool Commit() override;
    std::string Location() const override;

private:
    QSettings settings_;
};
