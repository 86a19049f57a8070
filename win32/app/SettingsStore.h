// The per-user settings store on Windows: one string value per key under
// HKEY_CURRENT_USER\Software\Glimtuck\Settings, each holding decimal text.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "app/SaverSettings.h"
#include "app/Warning.h"
#include "ports/TextStore.h"

inline constexpr wchar_t kSettingsKeyPath[] = L"Software\\Glimtuck\\Settings";

class RegistryStore final : public TextStore {
public:
    // The settings key of the current user unless told otherwise. The sink hears once when the
    // key is there but may not be read, so the defaults hold.
    explicit RegistryStore(WarningSink warn, HKEY root = HKEY_CURRENT_USER,
                           std::wstring path = kSettingsKeyPath);
    ~RegistryStore() override;
    RegistryStore(const RegistryStore&) = delete;
    RegistryStore& operator=(const RegistryStore&) = delete;

    // A value of a type other than a string reads as text that is no number, so the key
    // takes its default with a warning.
    std::optional<std::string> Read(std::string_view key) override;
    void Write(std::string_view key, std::string_view text) override;
    Status Commit() override;
    std::string Location() const override;

private:
    void Failed(LSTATUS status);
    WarningSink warn_;
    HKEY root_;
    std::wstring path_;
    bool unreadableReported_ = false;
    HKEY writeKey_ = nullptr;
    LSTATUS writeError_ = ERROR_SUCCESS;  // the first failed write since the last commit
};
