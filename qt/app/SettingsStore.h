// The per-user settings store: an INI file under the user's configuration folder.
#pragma once

#include <QSettings>
#include <memory>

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
    // QSettings keeps its first error for good: after a failed commit the next access opens
    // the file afresh, so a retry (once the folder is writable again) reports its own outcome.
    QSettings& Settings();
    std::unique_ptr<QSettings> settings_;
    bool reopen_ = false;
};
