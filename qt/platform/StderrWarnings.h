// The program's warning sink: one line on standard error, after the program's name.
#pragma once

#include "app/Warning.h"

WarningSink StderrWarnings();
