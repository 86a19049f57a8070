// The settings store over the registry.
#include "win32/app/SettingsStore.h"

#include <string>
#include <utility>

#include "win32/platform/WideText.h"

namespace {

std::string TypeName(DWORD type) {
    switch (type) {
        case REG_DWORD:
            return "REG_DWORD";
        case REG_QWORD:
            return "REG_QWORD";
        case REG_BINARY:
            return "REG_BINARY";
        case REG_EXPAND_SZ:
            return "REG_EXPAND_SZ";
        case REG_MULTI_SZ:
            return "REG_MULTI_SZ";
        default:
            return "registry type " + std::to_string(type);
    }
}

std::string RootName(HKEY root) {
    if (root == HKEY_CURRENT_USER) return "HKEY_CURRENT_USER";
    if (root == HKEY_LOCAL_MACHINE) return "HKEY_LOCAL_MACHINE";
    return "(registry root)";
}

}  // namespace

RegistryStore::RegistryStore(HKEY root, std::wstring path) : root_(root), path_(std::move(path)) {}

RegistryStore::~RegistryStore() {
    if (writeKey_ != nullptr) RegCloseKey(writeKey_);
}

std::optional<std::string> RegistryStore::Read(std::string_view key) {
    HKEY handle = nullptr;
    if (RegOpenKeyExW(root_, path_.c_str(), 0, KEY_QUERY_VALUE, &handle) != ERROR_SUCCESS) {
        return std::nullopt;  // no key yet: every value takes its default
    }
    const std::wstring name = Widen(key);
    std::optional<std::string> result;
    DWORD type = 0;
    DWORD bytes = 0;
    LSTATUS status = RegQueryValueExW(handle, name.c_str(), nullptr, &type, nullptr, &bytes);
    if (status == ERROR_SUCCESS && type != REG_SZ) {
        result = "(a " + TypeName(type) + " value, not text)";
    } else if (status == ERROR_SUCCESS) {
        std::wstring data(bytes / sizeof(wchar_t) + 1, L'\0');
        DWORD size = static_cast<DWORD>(data.size() * sizeof(wchar_t));
        status = RegQueryValueExW(handle, name.c_str(), nullptr, &type,
                                  reinterpret_cast<BYTE*>(data.data()), &size);
        if (status == ERROR_SUCCESS && type == REG_SZ) {
            // The stored text need not end in a null; one or more may follow it.
            data.resize(size / sizeof(wchar_t));
            while (!data.empty() && data.back() == L'\0')
                data.pop_back();
            result = Narrow(data);
        } else if (status == ERROR_SUCCESS) {
            result = "(a " + TypeName(type) + " value, not text)";
        } else {
            result = "(unreadable: error " + std::to_string(status) + ")";
        }
    }
    RegCloseKey(handle);
    return result;
}

void RegistryStore::Write(std::string_view key, std::string_view text) {
    if (writeKey_ == nullptr &&
        RegCreateKeyExW(root_, path_.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE,
                        nullptr, &writeKey_, nullptr) != ERROR_SUCCESS) {
        writeKey_ = nullptr;
        writeFailed_ = true;
        return;
    }
    const std::wstring name = Widen(key);
    const std::wstring data = Widen(text);
    const DWORD bytes = static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t));
    if (RegSetValueExW(writeKey_, name.c_str(), 0, REG_SZ,
                       reinterpret_cast<const BYTE*>(data.c_str()), bytes) != ERROR_SUCCESS) {
        writeFailed_ = true;
    }
}

bool RegistryStore::Commit() {
    bool ok = !writeFailed_;
    if (writeKey_ != nullptr) {
        ok = RegFlushKey(writeKey_) == ERROR_SUCCESS && ok;
        RegCloseKey(writeKey_);
        writeKey_ = nullptr;
    }
    writeFailed_ = false;
    return ok;
}

std::string RegistryStore::Location() const {
    return RootName(root_) + "\\" + Narrow(path_);
}
