#pragma once
// Every escape sequence the program sends to the terminal, in one place.
//
//   CSI ? 2026 h / l   begin / end synchronized output (a frame appears at once;
//                      terminals without it ignore both)
//   CSI ? 25 l / h     hide / show the cursor (hidden only while a frame is drawn)
//   cursor motion      whichever is shortest of CR, CR LF, LF (only from column
//                      1 to column 1, so a terminal that adds CR to LF agrees),
//                      BS, CSI n A/B/C/D, CSI col G, CSI row d and
//                      CSI row ; col H (CSI row H, CSI H for column 1)
//   CSI 2 J            erase the whole screen
//   CSI K              erase to the end of the line
//   CSI top ; bot r    scroll margins (CSI r: the whole screen again); both
//                      put the cursor home
//   CSI n M / n L      delete / insert n lines at the cursor: the rows below
//                      move up / down inside the margins, and nothing reaches
//                      the scrollback
//   ESC 7 / ESC 8      save / restore the cursor (around the margins' reset on
//                      the way out, which would otherwise put it home)
//   CSI fg ; bg m      text colour 30-37 / 90-97 and background 40-47 / 100-107
//   CSI 0 m            the terminal's own colours again (on the way out)
//   CSI 22 ; 0 t       save the window title; CSI 23 ; 0 t restores it
//   OSC 0 ; text BEL   set the window title
//   CSI ? u, CSI c     ask for the keyboard protocol's flags, then for the
//                      device attributes, which every terminal answers: a
//                      flags answer before the attributes tells the protocol
//   CSI > 31 u         push the keyboard flags the key rules need (1 keys
//                      told apart, 2 releases, 4 alternate keys, 8 every key
//                      as an escape code, 16 the text typed); CSI < u pops
//                      them, on every hand-back
//
// Erasing, and the lines that deleting brings in, take the current background
// only on terminals with background-colour erase; elsewhere they take the
// terminal's own background, and the renderer writes blanks instead.
// Nothing else is written to the terminal: no alternate screen, no mouse or
// keypad modes, and the keyboard flags pushed are popped again, so the
// terminal's settings are the same after the program as before it.

#include <cstdint>
#include <string>
#include <string_view>

#include "screen/attribute.hpp"

namespace quadrelo::esc {

inline constexpr std::string_view kCsi = "\x1b[";
inline constexpr std::string_view kSyncBegin = "\x1b[?2026h";
inline constexpr std::string_view kSyncEnd = "\x1b[?2026l";
inline constexpr std::string_view kHideCursor = "\x1b[?25l";
inline constexpr std::string_view kShowCursor = "\x1b[?25h";
inline constexpr std::string_view kEraseScreen = "\x1b[2J";
inline constexpr std::string_view kEraseLineEnd = "\x1b[K";
inline constexpr std::string_view kResetMargins = "\x1b[r";
inline constexpr std::string_view kResetColours = "\x1b[0m";
inline constexpr std::string_view kSaveCursor = "\x1b" "7";
inline constexpr std::string_view kRestoreCursor = "\x1b" "8";
inline constexpr std::string_view kSaveTitle = "\x1b[22;0t";
inline constexpr std::string_view kRestoreTitle = "\x1b[23;0t";
inline constexpr std::string_view kAskKeyboardFlags = "\x1b[?u";
inline constexpr std::string_view kAskDeviceAttributes = "\x1b[c";
inline constexpr std::string_view kPushKeyboardFlags = "\x1b[>31u";
inline constexpr std::string_view kPopKeyboardFlags = "\x1b[<u";

// The palette numbers blue as bit 0 and red as bit 2; ANSI the other way round.
constexpr int ansiColour(int paletteIndex) {
    return ((paletteIndex & 1) << 2) | (paletteIndex & 2) | ((paletteIndex & 4) >> 2);
}
// The SGR number of palette colour 0-15, given the codes of ANSI colour 0 in
// its normal and its bright half.
constexpr int sgrColour(int paletteIndex, int normal, int bright) {
    return (paletteIndex < 8 ? normal : bright) + ansiColour(paletteIndex & 7);
}
// The SGR numbers of an attribute byte's text colour and background.
constexpr int foregroundCode(std::uint8_t a) { return sgrColour(attr::text(a), 30, 90); }
constexpr int backgroundCode(std::uint8_t a) { return sgrColour(attr::background(a), 40, 100); }

// The decimal digits of value, without leading zeros.
void appendNumber(std::string& out, std::uint64_t value);
// How many bytes appendNumber writes for value.
constexpr int numberLength(std::uint64_t value) {
    int n = 1;
    for (; value >= 10; value /= 10) ++n;
    return n;
}
// How many bytes CSI n final takes (a motion by n cells or lines, or n lines
// deleted or inserted), n left out when it is 1.
constexpr int csiLength(int n) {
    return static_cast<int>(kCsi.size()) + (n == 1 ? 0 : numberLength(static_cast<std::uint64_t>(n))) + 1;
}
// The shortest bytes that take the cursor from (fromCol, fromRow) to
// (toCol, toRow); fromCol 0 means the cursor's place is not known.
void appendMove(std::string& out, int fromCol, int fromRow, int toCol, int toRow);
// CSI fg ; bg m naming only the codes given (a code < 0 is left out); nothing
// when both are left out.
void appendColours(std::string& out, int fg, int bg);
// CSI top ; bottom r
void appendMargins(std::string& out, int top, int bottom);
// CSI n M
void appendDeleteLines(std::string& out, int n);
// CSI n L
void appendInsertLines(std::string& out, int n);
std::string title(std::string_view text);

}  // namespace quadrelo::esc
