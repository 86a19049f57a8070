// The one way the rules report a warning: a sink made by the program's entry point and passed
// in, so tests can record the lines and each front end decides where they go. A sink always
// leads somewhere; making one from nothing is a programming error.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

class WarningSink {
public:
    // Receives one complete line, without the program's name and without a line break.
    using Line = std::function<void(const std::string& line)>;

    template <typename F>
    requires std::is_constructible_v<Line, F&&> &&(!std::is_same_v<std::decay_t<F>, WarningSink>)
        WarningSink(F&& line)  // NOLINT: a callable converts implicitly
        : line_(std::forward<F>(line)) {
        if (!line_) throw std::invalid_argument("a warning sink needs somewhere to send lines");
    }

    WarningSink(std::nullptr_t) = delete;

    void operator()(const std::string& line) const { line_(line); }

private:
    Line line_;
};
