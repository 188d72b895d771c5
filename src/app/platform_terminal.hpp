#pragma once
// The terminal of the platform the program is built for, and whether the
// standard streams are terminals there: all that main needs to know of it.

#ifdef _WIN32
#include "windows/windows_terminal.hpp"
#else
#include "posix/posix_terminal.hpp"
#endif
#include "console/standard_streams.hpp"

namespace quadrelo {

#ifdef _WIN32
using PlatformTerminal = WindowsTerminal;
#else
using PlatformTerminal = PosixTerminal;
#endif

}  // namespace quadrelo
