/*
 * Builds the terminal's escape sequences as text: decimal numbers, cursor moves, colour changes
 * that name only what differs, and the title with control characters removed.
 */
#include "console/escapes.hpp"

namespace quadrelo::esc {

void appendNumber(std::string& out, std::uint64_t value) {
    // 20 digits hold the largest uint64, 18446744073709551615.
    char digits[20];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (n > 0) out.push_back(digits[--n]);
}

void appendCursorTo(std::string& out, int col, int row) {
    out += "\x1b[";
    appendNumber(out, static_cast<unsigned>(row));
    out.push_back(';');
    appendNumber(out, static_cast<unsigned>(col));
    out.push_back('H');
}

namespace {

unsigned foregroundCode(std::uint8_t attr) {
    const int fg = attr & 0x0F;
    // Indices 8-15 use the bright codes 90-97. E.g. index 12: 12 & 7 = 4, ansiColour(4) = 1,
    // giving 91.
    return static_cast<unsigned>((fg < 8 ? 30 : 90) + ansiColour(fg & 7));
}

unsigned backgroundCode(std::uint8_t attr) {
    const int bg = (attr >> 4) & 7;
    // Bit 7 picks the bright range 100-107; bits 4-6 give the colour.
    return static_cast<unsigned>(((attr & 0x80) ? 100 : 40) + ansiColour(bg));
}

}  // namespace

void appendAttribute(std::string& out, std::uint8_t to, std::uint8_t from, bool known) {
    // E.g. from 0x07 to 0x0F: the text code goes from 37 to 97 and the background stays 40, so
    // only ESC[97m is written.
    const bool fg = !known || foregroundCode(to) != foregroundCode(from);
    const bool bg = !known || backgroundCode(to) != backgroundCode(from);
    if (!fg && !bg) return;
    out += "\x1b[";
    if (fg) appendNumber(out, foregroundCode(to));
    if (fg && bg) out.push_back(';');
    if (bg) appendNumber(out, backgroundCode(to));
    out.push_back('m');
}

std::string title(std::string_view text) {
    std::string out = "\x1b]0;";
    for (char c : text) {
        // Control characters would end or corrupt the sequence.
        if (static_cast<unsigned char>(c) >= 32 && c != 127) out.push_back(c);
    }
    out.push_back('\a');
    return out;
}

}  // namespace quadrelo::esc
