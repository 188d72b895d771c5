/*
 * Computes each frame's byte bound by simulating what the terminal shows. frame costs up to three
 * starting screens, and paint costs each one by walking every row's differing runs, charging
 * motions, colour changes, glyph bytes and end-of-line erases while it updates the simulated
 * cells, colours and cursor. The cheapest State is kept, with the scroll count, as the start for
 * the next frame.
 */
#include "wire_bound.hpp"

#include <algorithm>
#include <array>

#include "screen/glyphs.hpp"

namespace quadrelo::bench {

namespace {

// Takes the cheapest cursor move: none, CR to column 1, a forward move on the same row, CR LF to
// the start of the next row, or else a full address. Row 12, column 5 costs ESC [ 12 ; 5 H, which
// is 4 + 2 + 1 = 7 bytes. A column of 0 rules out the same-row moves.
std::size_t motion(int fromCol, int fromRow, int col, int row) {
    if (fromCol == col && fromRow == row) return 0;
    if (fromRow == row && fromCol > 0) return col == 1 ? 1 : 3;
    if (fromRow > 0 && row == fromRow + 1 && col == 1) return 2;
    return 4 + digits(row) + digits(col);
}

// ESC [ and m, two digits per code, and a separator when both change: ESC [ 31 ; 42 m is 3 + 2 + 2
// + 1 = 8 bytes. When neither changes, nothing is sent.
std::size_t sgrBytes(bool fg, bool bg) { return fg || bg ? 3 + (fg ? 2 : 0) + (bg ? 2 : 0) + (fg && bg ? 1 : 0) : 0; }

}  // namespace

std::size_t FrameBound::paint(State& s, const TextWindow& next) {
    std::size_t bytes = 0;
    const int width = next.width();
    for (int row = 1; row <= next.height(); ++row) {
        Cell* shown = s.shown.data() + static_cast<std::size_t>((row - 1) * width);
        // The blank end of the row, and whether erasing it is shorter.
        int tail = width + 1;
        // tail ends as the first column of the row's trailing blanks that share the last cell's
        // background, or width + 1 when the last cell is not blank.
        const int tailBg = next.at(width, row).attr >> 4;
        while (tail > 1 && next.at(tail - 1, row).ch == ' ' && (next.at(tail - 1, row).attr >> 4) == tailBg) --tail;
        int first = 0, changed = 0;
        for (int c = tail; c <= width; ++c) {
            if (!looksSame(next.at(c, row), shown[c - 1])) {
                if (!first) first = c;
                ++changed;
            }
        }
        // When more than three cells of that blank end differ, the cells from the first of them
        // are left to one erase-to-end-of-line.
        const int last = first && changed > 3 ? first - 1 : width;
        int col = 1;
        while (col <= last) {
            if (looksSame(next.at(col, row), shown[col - 1])) {
                ++col;
                continue;
            }
            bytes += motion(s.cursorCol, s.cursorRow, col, row);
            for (; col <= last && !looksSame(next.at(col, row), shown[col - 1]); ++col) {
                const Cell& cell = next.at(col, row);
                // A blank keeps the current text colour, since it shows only its background, so it
                // never costs a text-colour change.
                const int fg = cell.ch == ' ' ? s.fg : fgCode(cell.attr);
                const int bg = bgCode(cell.attr);
                bytes += sgrBytes(fg != s.fg, bg != s.bg) + glyph(cell.ch).size();
                s.fg = fg;
                s.bg = bg;
                shown[col - 1] = cell;
            }
            // Past the last column the cursor's place is not relied on; 0 forces an address for
            // the next move within the row.
            s.cursorCol = col <= width ? col : 0;
            s.cursorRow = row;
        }
        if (last < width) {
            bytes += motion(s.cursorCol, s.cursorRow, first, row);
            const int bg = bgCode(next.at(width, row).attr);
            // Erase fills with the current background, so that is set to the last cell's first; 3
            // bytes for ESC [ K.
            bytes += sgrBytes(false, bg != s.bg) + 3;
            s.bg = bg;
            for (int c = first; c <= width; ++c) shown[c - 1] = next.at(c, row);
            s.cursorCol = first;
            s.cursorRow = row;
        }
    }
    bytes += motion(s.cursorCol, s.cursorRow, next.col(), next.row());
    s.cursorCol = next.col();
    s.cursorRow = next.row();
    return bytes;
}

std::size_t FrameBound::frame(const TextWindow& next) {
    const auto cells = static_cast<std::size_t>(next.width() * next.height());
    std::array<int, 16> counts{};
    for (int r = 1; r <= next.height(); ++r)
        for (int c = 1; c <= next.width(); ++c) counts[next.at(c, r).attr >> 4] += next.at(c, r).ch == ' ';
    // The background that most blanks share, as an attribute in the high nibble; ties go to the
    // lowest.
    const auto common = static_cast<std::uint8_t>((std::max_element(counts.begin(), counts.end()) - counts.begin()) << 4);

    State erased = state_;
    erased.shown.assign(cells, Cell{' ', common});
    erased.bg = bgCode(common);
    // 5 bytes for the background SGR and 4 for ESC [ 2 J.
    std::size_t best = 5 + 4 + paint(erased, next);
    State chosen = erased;
    // On the first frame nothing is known of the screen, so only the erased start is costed.
    if (!first_) {
        State plain = state_;
        const std::size_t plainBytes = paint(plain, next);
        if (plainBytes < best) {
            best = plainBytes;
            chosen = plain;
        }
        // Unsigned: a smaller scroll count wraps to a huge d and fails the range test.
        const std::uint64_t d = next.scrolled() - scrolled_;
        if (d > 0 && d < static_cast<std::uint64_t>(next.height())) {
            State moved = state_;
            const auto shift = static_cast<std::ptrdiff_t>(d) * next.width();
            std::move(moved.shown.begin() + shift, moved.shown.end(), moved.shown.begin());
            std::fill(moved.shown.end() - shift, moved.shown.end(), Cell{' ', next.at(next.width(), next.height()).attr});
            moved.cursorCol = 1;
            moved.cursorRow = 1;
            // Home and delete-line cost 3 bytes each, plus the count's digits when more than one
            // row is removed.
            const std::size_t movedBytes = 3 + 3 + (d > 1 ? digits(static_cast<int>(d)) : 0) + paint(moved, next);
            if (movedBytes < best) {
                best = movedBytes;
                chosen = moved;
            }
        }
    }
    state_ = std::move(chosen);
    first_ = false;
    scrolled_ = next.scrolled();
    return best;
}

}  // namespace quadrelo::bench
