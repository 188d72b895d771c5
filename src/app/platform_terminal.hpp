#pragma once
// The terminal of the platform the program is built for, and whether the
// standard streams are terminals there: all that main needs to know of it.

#if defined(_WIN32)
#include "windows/windows_terminal.hpp"
#elif defined(__EMSCRIPTEN__)
#include "browser/browser_terminal.hpp"
#else
#include "posix/posix_terminal.hpp"
#endif
#include "console/standard_streams.hpp"

namespace quadrelo {

#if defined(_WIN32)
using PlatformTerminal = WindowsTerminal;
#elif defined(__EMSCRIPTEN__)
using PlatformTerminal = BrowserTerminal;
#else
using PlatformTerminal = PosixTerminal;
#endif

}  // namespace quadrelo
