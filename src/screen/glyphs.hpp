#pragma once
// How a cell's character byte looks on a UTF-8 terminal. Printable ASCII is
// itself; the control codes that the window keeps as visible characters (tab,
// escape, ...) get the classic PC glyphs so they never act on the terminal;
// bytes from 128 up are the Latin-1 (and, for 128-159, Windows-1252) letters
// that typed non-ASCII characters were mapped to (typedByte, key_event.hpp).

#include <cstdint>
#include <string_view>

namespace quadrelo {

// Printable ASCII: the characters that are their own glyph, one byte each.
constexpr bool showsAsItself(std::uint8_t ch) { return ch >= 32 && ch < 127; }

// The UTF-8 bytes for one cell character (1 to 3 bytes).
std::string_view glyph(std::uint8_t ch);

}  // namespace quadrelo
