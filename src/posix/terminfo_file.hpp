#pragma once
// Finds and reads $TERM's compiled terminfo entry (see terminfo.hpp).

namespace quadrelo::terminfo {

// Whether the terminal named by the environment's $TERM erases with the
// current background; false when no entry says so or none is found.
bool environmentTerminalErasesWithBackground();

}  // namespace quadrelo::terminfo
