// Ending the program at once: no further event handler runs.
#pragma once

[[noreturn]] void EndProgram(int status);

// SIGTERM and SIGINT end the program at once with status 0, as any other way out of the saver
// does; nothing is left to save, and the X server removes our windows and grabs.
void EndQuietlyOnTermination();
