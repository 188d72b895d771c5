/*
 * Turns each cell byte into the UTF-8 text the terminal shows for it. codePoint picks one
 * character per byte: printable ASCII stays itself, bytes below 32, 127 and 128 to 159 take
 * characters from fixed tables or constants, 160 becomes a plain space, and the rest keep their
 * own Latin-1 code point. encode writes that character as UTF-8, and glyphTable builds all 256
 * strings once, on first use.
 */
#include "screen/glyphs.hpp"

#include <array>
#include <string>

namespace quadrelo {

namespace {

// clang-format off
constexpr char32_t kControlGlyphs[32] = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC'};

constexpr char32_t kHighControlGlyphs[32] = {
    U'\u20AC', U'?',      U'\u201A', U'\u0192', U'\u201E', U'\u2026', U'\u2020', U'\u2021',
    U'\u02C6', U'\u2030', U'\u0160', U'\u2039', U'\u0152', U'?',      U'\u017D', U'?',
    U'?',      U'\u2018', U'\u2019', U'\u201C', U'\u201D', U'\u2022', U'\u2013', U'\u2014',
    U'\u02DC', U'\u2122', U'\u0161', U'\u203A', U'\u0153', U'?',      U'\u017E', U'\u0178'};
// clang-format on

char32_t codePoint(std::uint8_t ch) {
    if (showsAsItself(ch)) return ch;
    if (ch < 32) return kControlGlyphs[ch];
    if (ch == 127) return U'\u2302';
    if (ch >= 128 && ch < 160) return kHighControlGlyphs[ch - 128];
    if (ch == 160) return U' ';
    return static_cast<char32_t>(ch);
}

// Every code point codePoint returns is below 0x10000, so three bytes always suffice; byte 233,
// for example, is U+00E9, below 0x800, and gives 0xC3 0xA9.
std::string encode(char32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        s.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        s.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        s.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    return s;
}

const std::array<std::string, 256>& glyphTable() {
    // A function-local static is initialised once and thread-safely, and it lives until exit, so
    // the views glyph hands out stay valid.
    static const std::array<std::string, 256> table = [] {
        std::array<std::string, 256> t;
        for (unsigned ch = 0; ch < 256; ++ch) t[ch] = encode(codePoint(static_cast<std::uint8_t>(ch)));
        return t;
    }();
    return table;
}

}  // namespace

std::string_view glyph(std::uint8_t ch) { return glyphTable()[ch]; }

}  // namespace quadrelo
