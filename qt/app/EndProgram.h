// Ending the program at once: no further event handler runs.
#pragma once

[[noreturn]] void EndProgram(int status);
