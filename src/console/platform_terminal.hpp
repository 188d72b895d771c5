#pragma once
// The terminal of the platform the program is built for, and whether the
// standard streams are terminals there: all that main needs to know of it.

#ifdef _WIN32
#include "console/windows_terminal.hpp"
#else
#include "console/posix_terminal.hpp"
#endif

namespace quadrelo {

#ifdef _WIN32
using PlatformTerminal = WindowsTerminal;
#else
using PlatformTerminal = PosixTerminal;
#endif

bool inputIsTerminal();
bool outputIsTerminal();

}  // namespace quadrelo
