// A value, or the reason there is none: the one result shape for operations that can fail.
#pragma once

#include <optional>
#include <string>
#include <utility>

template <typename T>
class Outcome {
public:
    Outcome(T value) : value_(std::move(value)) {}  // NOLINT: a value converts implicitly
    static Outcome Failure(std::string reason) {
        Outcome outcome;
        outcome.reason_ = std::move(reason);
        return outcome;
    }

    explicit operator bool() const { return value_.has_value(); }
    bool HasValue() const { return value_.has_value(); }
    const T& Value() const& { return *value_; }
    T&& Value() && { return std::move(*value_); }
    const T* operator->() const { return &*value_; }
    const T& operator*() const& { return *value_; }
    // Why there is no value; empty when there is one.
    const std::string& Reason() const { return reason_; }

private:
    Outcome() = default;
    std::optional<T> value_;
    std::string reason_;
};

// For operations that yield nothing but can fail.
struct Done {};
using Status = Outcome<Done>;
inline Status Succeeded() {
    return Status(Done{});
}
