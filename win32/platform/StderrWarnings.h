// Where warnings go on Windows: standard error when the program has a console, else the
// debugger's output.
#pragma once

#include "app/Warning.h"

WarningSink StderrWarnings();
