#pragma once
// A per-frame bound on the bytes a renderer needs, computed from the windows
// alone, apart from the renderer's code. For each frame it takes the least of
// three ways to start: from what the terminal shows, from those rows moved up
// by the window's scroll (home and one delete-line), or from an erased screen
// (one background SGR and the erase); then, for every run of cells that look
// different (a blank shows only its background), a cursor motion (CR LF to
// the start of the next row, CSI C within a row, else an address), one SGR
// per change of colours, the characters' UTF-8 bytes, and a row's changed
// blank end replaced by erase-to-end-of-line where that is shorter; last, the
// cursor's placement. It assumes background-colour erase, and counts no
// synchronized-output envelope.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "screen/text_window.hpp"

namespace quadrelo::bench {

// The arithmetic of the bounds, worked out here apart from the renderer's
// escapes so that a fault there cannot hide in the bound too.
// Two cells look the same when they show the same character in the same
// colours; a blank shows only its background.
inline bool looksSame(const Cell& a, const Cell& b) {
    if (a.ch != b.ch) return false;
    if (a.ch == ' ') return (a.attr >> 4) == (b.attr >> 4);
    return a.attr == b.attr;
}
// The SGR codes of an attribute's text colour and background.
inline int colourSwap(int c) { return (c & 1) << 2 | (c & 2) | (c & 4) >> 2; }
inline int fgCode(std::uint8_t a) { return (a & 8 ? 90 : 30) + colourSwap(a & 7); }
inline int bgCode(std::uint8_t a) { return (a & 0x80 ? 100 : 40) + colourSwap(a >> 4 & 7); }
// The decimal digits of a screen coordinate or an SGR code.
inline std::size_t digits(int v) { return v >= 100 ? 3 : v >= 10 ? 2 : 1; }

class FrameBound {
public:
    std::size_t frame(const TextWindow& next);

private:
    struct State {
        std::vector<Cell> shown;
        int fg = -1;
        int bg = -1;
        int cursorCol = 0;
        int cursorRow = 0;
    };
    static std::size_t paint(State& state, const TextWindow& next);
    bool first_ = true;
    std::uint64_t scrolled_ = 0;
    State state_;
};

}  // namespace quadrelo::bench
