// Ending the program: both forms end it, at once, running no further handler of either window.
#pragma once

class ProgramEnd {
public:
    virtual ~ProgramEnd() = default;
    virtual void EndProgram(int status) = 0;
};
