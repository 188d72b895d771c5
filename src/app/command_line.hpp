#pragma once
// What a start with given arguments does, decided before anything touches the
// terminal: print the usage or the version, refuse an argument or a screen
// that nobody can see, or run the program. Free of I/O, so every platform's
// main shares it and tests call it directly.

#include <span>
#include <string>
#include <string_view>

namespace quadrelo {

// Which of the standard streams are terminals.
struct StandardStreams {
    bool inputIsTerminal = true;
    bool outputIsTerminal = true;
};

struct Launch {
    bool runsProgram = false;  // true: start the full-screen program; the rest is unused
    std::string output;        // for standard output
    std::string error;         // for standard error
    int status = 0;
};

// The arguments after the program's name.
Launch launch(std::span<const std::string_view> arguments, StandardStreams streams);

}  // namespace quadrelo
