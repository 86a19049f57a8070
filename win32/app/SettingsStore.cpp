// The settings store over the registry.
#include "win32/app/SettingsStore.h"

#include <string>
#include <utility>

#include "win32/platform/WideText.h"

namespace {

// Keeps settings as registry strings and turns registry errors into readable text. Read opens and
// closes the key on each call, while Write opens it for writing at first use and leaves it open
// until Commit or the destructor. Write returns no error: Failed holds the first one, and Commit
// reports it and clears it, so a caller learns whether its writes worked only from Commit.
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

// The system's words for an error, without the closing full stop and line break.
std::string ErrorText(LSTATUS status) {
    wchar_t* text = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and stores its address in the pointer,
    // hence the cast of the pointer's own address and the LocalFree below.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(status), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring words = length > 0 && text != nullptr ? std::wstring(text, length) : L"";
    if (text != nullptr) LocalFree(text);
    // Trimmed so that the number can follow: "Access is denied." and its line break become "Access
    // is denied, error 5".
    while (!words.empty() && (words.back() == L'\n' || words.back() == L'\r' ||
                              words.back() == L'.' || words.back() == L' '))
        words.pop_back();
    const std::string number = "error " + std::to_string(status);
    return words.empty() ? number : Narrow(words) + ", " + number;
}

std::string RootName(HKEY root) {
    if (root == HKEY_CURRENT_USER) return "HKEY_CURRENT_USER";
    if (root == HKEY_LOCAL_MACHINE) return "HKEY_LOCAL_MACHINE";
    return "(registry root)";
}

}  // namespace

RegistryStore::RegistryStore(WarningSink warn, HKEY root, std::wstring path)
    : warn_(std::move(warn)), root_(root), path_(std::move(path)) {}

RegistryStore::~RegistryStore() {
    if (writeKey_ != nullptr) RegCloseKey(writeKey_);
}

std::optional<std::string> RegistryStore::Read(std::string_view key) {
    HKEY handle = nullptr;
    // Asks only for the right to query, so reading neither creates the key nor needs write access
    // to it.
    const LSTATUS opened = RegOpenKeyExW(root_, path_.c_str(), 0, KEY_QUERY_VALUE, &handle);
    if (opened == ERROR_FILE_NOT_FOUND) return std::nullopt;  // no key yet: the defaults
    if (opened != ERROR_SUCCESS) {
        // Once for the nine keys read one after another.
        if (!unreadableReported_) {
            warn_("the settings key " + Location() + " cannot be read (" + ErrorText(opened) +
                  "); using the defaults");
        }
        unreadableReported_ = true;
        return std::nullopt;
    }
    const std::wstring name = Widen(key);
    // Stays empty when the first query fails, as for a value that is not there, so the caller gets
    // nullopt.
    std::optional<std::string> result;
    DWORD type = 0;
    DWORD bytes = 0;
    LSTATUS status = RegQueryValueExW(handle, name.c_str(), nullptr, &type, nullptr, &bytes);
    if (status == ERROR_SUCCESS && type != REG_SZ) {
        result = "(a " + TypeName(type) + " value, not text)";
    } else if (status == ERROR_SUCCESS) {
        // The spare character also covers an odd byte count: 3 bytes give 2 characters, room for 4
        // bytes.
        std::wstring data(bytes / sizeof(wchar_t) + 1, L'\0');
        DWORD size = static_cast<DWORD>(data.size() * sizeof(wchar_t));
        status = RegQueryValueExW(handle, name.c_str(), nullptr, &type,
                                  reinterpret_cast<BYTE*>(data.data()), &size);
        // The type is checked again because another process may change the value between the two
        // queries.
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
    // The key is created if missing and then serves the later writes; after a failure the handle
    // is null again, so the next Write retries.
    if (writeKey_ == nullptr) {
        const LSTATUS created =
            RegCreateKeyExW(root_, path_.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                            KEY_SET_VALUE, nullptr, &writeKey_, nullptr);
        if (created != ERROR_SUCCESS) {
            writeKey_ = nullptr;
            Failed(created);
            return;
        }
    }
    const std::wstring name = Widen(key);
    const std::wstring data = Widen(text);
    // The size counts the closing null, as REG_SZ data should: "12" takes 6 bytes.
    const DWORD bytes = static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t));
    Failed(RegSetValueExW(writeKey_, name.c_str(), 0, REG_SZ,
                          reinterpret_cast<const BYTE*>(data.c_str()), bytes));
}

void RegistryStore::Failed(LSTATUS status) {
    // The first failure is the cause; later ones follow from it.
    if (status == ERROR_SUCCESS || writeError_ != ERROR_SUCCESS) return;
    writeError_ = status;
}

Status RegistryStore::Commit() {
    // The flush needs the open handle, so it comes before the close, and its failure counts like a
    // failed write. With no key open there is nothing to flush.
    if (writeKey_ != nullptr) {
        Failed(RegFlushKey(writeKey_));
        RegCloseKey(writeKey_);
        writeKey_ = nullptr;
    }
    // Taking the error out also resets it, so the next round of writes reports only its own
    // failures.
    const LSTATUS error = std::exchange(writeError_, ERROR_SUCCESS);
    if (error == ERROR_SUCCESS) return Succeeded();
    return Status::Failure("the settings key " + Location() + " cannot be written (" +
                           ErrorText(error) + ")");
}

std::string RegistryStore::Location() const {
    return RootName(root_) + "\\" + Narrow(path_);
}
