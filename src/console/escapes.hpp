#pragma once
// Every escape sequence the program sends to the terminal, in one place.
//
//   CSI ? 2026 h / l   begin / end synchronized output (a frame appears at once;
//                      terminals without it ignore both)
//   CSI ? 25 l / h     hide / show the cursor (hidden only while a frame is drawn)
//   CSI row ; col H    place the cursor (1-based); every run of cells is placed
//                      this way, so the terminal's own wrapping never matters
//   CSI 2 J            erase the whole screen (only to repaint after a resize)
//   CSI fg ; bg m      text colour 30-37 / 90-97 and background 40-47 / 100-107
//   CSI 0 m            the terminal's own colours again (on the way out)
//   CSI 22 ; 0 t       save the window title; CSI 23 ; 0 t restores it
//   OSC 0 ; text BEL   set the window title
//
// Nothing else is written to the terminal: no alternate screen, no mouse or
// keypad modes, so the terminal's settings are the same after the program as
// before it.

#include <cstdint>
#include <string>
#include <string_view>

namespace quadrelo::esc {

inline constexpr std::string_view kSyncBegin = "\x1b[?2026h";
inline constexpr std::string_view kSyncEnd = "\x1b[?2026l";
inline constexpr std::string_view kHideCursor = "\x1b[?25l";
inline constexpr std::string_view kShowCursor = "\x1b[?25h";
inline constexpr std::string_view kEraseScreen = "\x1b[2J";
inline constexpr std::string_view kResetColours = "\x1b[0m";
inline constexpr std::string_view kSaveTitle = "\x1b[22;0t";
inline constexpr std::string_view kRestoreTitle = "\x1b[23;0t";

// The palette numbers blue as bit 0 and red as bit 2; ANSI the other way round.
constexpr int ansiColour(int paletteIndex) {
    return ((paletteIndex & 1) << 2) | (paletteIndex & 2) | ((paletteIndex & 4) >> 2);
}

// The decimal digits of value, without leading zeros.
void appendNumber(std::string& out, std::uint64_t value);
void appendCursorTo(std::string& out, int col, int row);
// The SGR that turns attribute `from` into `to`, naming only what differs;
// `known` false means the terminal's colours are unknown and both are named.
void appendAttribute(std::string& out, std::uint8_t to, std::uint8_t from, bool known);
std::string title(std::string_view text);

}  // namespace quadrelo::esc
