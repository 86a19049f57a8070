// The per-user store of settings texts: the INI file on Linux, the registry on Windows.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/Outcome.h"

class TextStore {
public:
    virtual ~TextStore() = default;
    // The stored text, or nothing when the key is absent.
    virtual std::optional<std::string> Read(std::string_view key) = 0;
    virtual void Write(std::string_view key, std::string_view text) = 0;
    // Makes the writes durable; the reason, as one line, when they did not reach the store.
    virtual Status Commit() = 0;
    // Where the store lives, for messages.
    virtual std::string Location() const = 0;
    // Why what the store holds could not be read when it was loaded (the settings took their
    // defaults), as the end of a sentence about Location(); empty when it was read, or held
    // nothing.
    virtual std::string ReadFailure() { return {}; }
};
