#pragma once
// Every status the program exits with, named once for the code and the tests.

namespace quadrelo::exit_status {

inline constexpr int kFarewell = 0;      // the exit command, after its pause
inline constexpr int kEndOfInput = 1;    // the keyboard input ended
inline constexpr int kUsage = 2;         // an argument the program does not take
inline constexpr int kNoScreen = 3;      // keys from a terminal, but standard output is not one
inline constexpr int kFault = 70;        // EX_SOFTWARE: the program itself went wrong
inline constexpr int kFailure = 217;     // the failure report: a typed number that cannot be read
// Ctrl+C where the program itself ends the run for it (the page in a
// browser): 128 + SIGINT, the status a shell gives a program its interrupt
// ended.
inline constexpr int kInterrupted = 130;

}  // namespace quadrelo::exit_status
