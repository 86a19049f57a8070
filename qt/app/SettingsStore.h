// The per-user settings store: an INI file under the user's configuration folder.
#pragma once

#include <string>

#include "app/SaverSettings.h"
#include "app/SettingsFile.h"
#include "app/Warning.h"

// Reads only a regular file of sane size and replaces only a regular file, through a temporary
// file beside it and a rename; a symbolic link is followed to the file it names and survives.
class SettingsStore final : public TextStore {
public:
    // $XDG_CONFIG_HOME/Glimtuck/Glimtuck.ini (default ~/.config). The sink hears why a file
    // was not read or replaced, and what a save dropped from the old file.
    explicit SettingsStore(WarningSink warn);

    std::optional<std::string> Read(std::string_view key) override;
    void Write(std::string_view key, std::string_view text) override;
    bool Commit() override;
    std::string Location() const override;

private:
    void LoadOnce();
    void Warn(const std::string& line) const;

    std::string path_;
    WarningSink warn_;
    bool loaded_ = false;
    SettingsValues values_;
};
