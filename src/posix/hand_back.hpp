#pragma once
// What the program changes in the terminal and in the process's signal
// handling, kept so that everything goes back as it was on every way out:
// the end of the run, a signal that ends it (interrupt, termination, hang-up,
// quit) and a fault (abort, bad memory access, bus error, arithmetic fault,
// illegal instruction), which then ends the program as it would have; for the
// length of a stop too, after which the changes are made again.
//
// Each change is recorded as it is made, with the signals held off between the
// two, and undone once, the last made first, like a stack of undo steps. The
// record is the one piece of process-wide state: signal handlers can reach
// nothing else. It belongs to the single PosixTerminal of the process.

#include <termios.h>

#include <string_view>

namespace quadrelo::hand_back {

// Installs the signal handlers; a wake-up byte goes to `wakeFd` (or nowhere
// when it is < 0) after a resize or a continue, for the key wait.
void handleSignals(int wakeFd);
// Raw mode on standard input, given back as `original`.
void enterRawMode(const struct termios& original);
// The screen is the program's: colours, cursor and title are due back.
void showScreen();
// Remembers the title request, sent again when the terminal is retaken after
// a stop (handing it back gave the terminal its own title).
void rememberTitle(std::string_view bytes);
// Turns on the keyboard protocol's flags the key rules need.
void pushKeyboardFlags();
// The cursor stands past column 1: the shell must then start on a new line.
void noteMidLine(bool midLine);
// Undoes every change for good; a continue that comes later takes nothing.
void endForGood();

}  // namespace quadrelo::hand_back
