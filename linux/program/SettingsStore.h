// The per-user settings store: an INI file under the user's configuration folder.
#pragma once

#include <string>

#include "app/SaverSettings.h"
#include "app/SettingsFile.h"
#include "app/Warning.h"
#include "ports/TextStore.h"

// Reads only a regular file of sane size and replaces only a regular file, through a temporary
// file beside it and a rename; a symbolic link is followed to the file it names and survives.
// A save keeps the keys the file holds at that moment beside the ones written through the store.
class SettingsStore final : public TextStore {
public:
    // $XDG_CONFIG_HOME/Glimtuck/Glimtuck.ini when that is an absolute path, else under
    // ~/.config, the home folder being $HOME when that is an absolute path, else the user
    // database's; without one there is no
    // file, the defaults hold and a save fails. The sink hears why a file was not read or
    // replaced, and what a save dropped from the old file or could not keep.
    explicit SettingsStore(WarningSink warn);

    std::optional<std::string> Read(std::string_view key) override;
    void Write(std::string_view key, std::string_view text) override;
    Status Commit() override;
    std::string Location() const override;
    std::string ReadFailure() override;

private:
    void LoadOnce();
    void Warn(const std::string& line) const;

    std::string path_;               // empty when there is no home folder
    std::string nowhere_;            // why there is no path
    std::string ignoredConfigHome_;  // a relative XDG_CONFIG_HOME, for the warning
    std::string ignoredHome_;        // a relative HOME, for the warning
    std::string readFailure_;        // why the file could not be read, when it could not
    WarningSink warn_;
    bool loaded_ = false;
    SettingsValues values_;
    SettingsValues written_;
};
