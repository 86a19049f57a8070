// The one way the rules report a warning: a sink made by the program's entry point and passed
// in, so tests can record the lines and each front end decides where they go.
#pragma once

#include <functional>
#include <string>

// Receives one complete line, without the program's name and without a line break.
using WarningSink = std::function<void(const std::string& line)>;
