// Warnings on standard error, each written with one call so lines from threads do not mix.
#include "qt/platform/StderrWarnings.h"

#include <cstdio>

WarningSink StderrWarnings() {
    return [](const std::string& line) { std::fprintf(stderr, "glimtuck: %s\n", line.c_str()); };
}
