// A warning sink for the tests that do not look at the warnings.
#pragma once

#include <string>

inline void IgnoreWarning(const std::string& /*line*/) {}
