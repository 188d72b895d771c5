#pragma once
// The peer for the bytes on the wire: ncurses, drawing the same sequence of
// windows on a pseudo-terminal of the same size (TERM xterm-256color, with
// line insert and delete allowed), its output counted from the pty's other
// side. Built only where CMake found ncursesw; the program never links it.

#include <cstddef>
#include <optional>
#include <vector>

#include "screen/text_window.hpp"

namespace quadrelo::bench {

// The bytes ncurses sends to show `windows` one after the other, from its
// first refresh on (its set-up before that is not counted); nothing when
// ncurses is not available.
std::optional<std::size_t> ncursesBytes(const std::vector<TextWindow>& windows, int columns, int rows);

}  // namespace quadrelo::bench
