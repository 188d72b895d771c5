/*
 * Emulates just enough of a terminal to replay what the renderer sends. feed() gathers bytes in
 * pending_ until an escape sequence, control byte, printable byte or multi-byte glyph is complete,
 * then hands it to csi(), control() or print(). Those move a 1-based cursor over cells_ and write
 * pen_ into them. A cursor column of columns_ + 1 marks a pending wrap that only print() resolves;
 * other moves clamp it back to the last column. The scroll region top_..bottom_ governs lineFeed()
 * and the shifting commands, blank() supplies every erased or scrolled-in cell, and shows()
 * compares the result with a TextWindow.
 */
#include "support/vt_screen.hpp"

#include <algorithm>
#include <cstdlib>

#include "screen/escapes.hpp"
#include "screen/glyphs.hpp"

namespace quadrelo::testing {

namespace {

int paletteFromAnsi(int ansi) { return esc::ansiColour(ansi); }  // the swap is its own inverse

// Splits CSI parameters at ';' and skips any other non-digit, such as a leading '?'. An empty
// string gives no numbers, and an empty field counts as 0: "1;" gives {1, 0} and ";5" gives {0,
// 5}.
std::vector<int> numbers(std::string_view params) {
    std::vector<int> out;
    int value = 0;
    bool any = false;
    for (char c : params) {
        if (c == ';') {
            out.push_back(value);
            value = 0;
            any = false;
        } else if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
            any = true;
        }
    }
    // A last field is kept when it had digits or followed a ';', so "" stays empty while "1;"
    // still yields its trailing 0.
    if (any || !out.empty()) out.push_back(value);
    return out;
}

// The n-th parameter, or `otherwise` when it is missing or 0.
int param(const std::vector<int>& n, std::size_t i, int otherwise) {
    // Because 0 counts as missing, "\x1b[0A" still moves one row.
    return i < n.size() && n[i] > 0 ? n[i] : otherwise;
}

}  // namespace

// The grid is row-major with columns * rows cells, and the scroll region starts as the whole
// screen.
VtScreen::VtScreen(int columns, int rows, bool backgroundErase)
    : columns_(columns), rows_(rows), backgroundErase_(backgroundErase),
      cells_(static_cast<std::size_t>(columns * rows)), bottom_(rows) {}

// Without background-colour erase a blank is the default VtCell. With it, the blank takes the
// pen's background and its default-background flag, gets kPlain's text colour, and keeps defaultFg
// true.
VtCell VtScreen::blank() const {
    VtCell b;
    if (backgroundErase_) {
        b.attr = attr::withText(pen_.attr, attr::text(attr::kPlain));
        b.defaultBg = pen_.defaultBg;
    }
    return b;
}

std::string VtScreen::rowText(int row) const {
    std::string s;
    for (int c = 1; c <= columns_; ++c) s.push_back(static_cast<char>(at(c, row).ch));
    return s;
}

void VtScreen::print(std::uint8_t ch) {
    if (col_ > columns_) {  // a pending wrap: the renderer should never rely on it
        unexpected += "[wrap]";
        col_ = 1;
        lineFeed();
    }
    // The wrap above has already brought col_ back to at most columns_. After writing, col_ may
    // become columns_ + 1, the pending wrap that the next print() must resolve.
    VtCell& c = cell(col_, row_);
    c = pen_;
    c.ch = ch;
    ++col_;
}

void VtScreen::eraseCells(int fromCol, int fromRow, int toCol, int toRow) {
    for (int r = fromRow; r <= toRow; ++r) {
        for (int c = r == fromRow ? fromCol : 1; c <= (r == toRow ? toCol : columns_); ++c) cell(c, r) = blank();
    }
}

void VtScreen::shiftRows(int top, int bottom, int n) {
    if (top > bottom) return;
    // Clamping the count to the region's height makes an oversized shift clear the region. With
    // top 2, bottom 5 and n = 10, count is 4, nothing is moved, and all four rows are filled with
    // blanks.
    const int count = std::min(std::abs(n), bottom - top + 1);
    const auto width = static_cast<std::ptrdiff_t>(columns_);
    auto first = cells_.begin() + (top - 1) * width;
    auto last = cells_.begin() + bottom * width;
    if (n > 0) {
        std::move(first + count * width, last, first);
        std::fill(last - count * width, last, blank());
    } else {
        std::move_backward(first, last - count * width, last);
        std::fill(first, first + count * width, blank());
    }
}

void VtScreen::lineFeed() {
    // Only a line feed on the bottom margin scrolls. A cursor below the region moves down to the
    // last screen row and then stays there.
    if (row_ == bottom_) {
        if (top_ == 1 && bottom_ == rows_) ++scrollback_;
        shiftRows(top_, bottom_, 1);
    } else if (row_ < rows_) {
        ++row_;
    }
}

void VtScreen::control(std::uint8_t ch) {
    switch (ch) {
        case '\r': col_ = 1; break;
        case '\n': lineFeed(); break;  // no CR added: the renderer must not count on it
        case '\b':
            if (col_ > columns_) unexpected += "[backspace at a pending wrap]";
            // From a pending wrap the cursor first comes back to the last column, so with 80
            // columns a backspace at 81 lands on 79. At column 1 it stays put.
            col_ = std::max(1, std::min(col_, columns_) - 1);
            break;
        default: unexpected += "[control " + std::to_string(ch) + "]";
    }
}

void VtScreen::sgr(std::string_view params) {
    auto n = numbers(params);
    if (n.empty()) n.push_back(0);
    for (int p : n) {
        const auto fg = [&](int colour) {
            pen_.attr = attr::withText(pen_.attr, colour);
            pen_.defaultFg = false;
        };
        const auto bg = [&](int colour) {
            pen_.attr = attr::withBackground(pen_.attr, colour);
            pen_.defaultBg = false;
        };
        // Reset restores both terminal colours. 39 and 49 only raise the default flags and leave
        // attr's colour bits alone, and the bright ranges add 8 to the mapped palette index.
        if (p == 0) pen_ = VtCell{};
        else if (p == 39) pen_.defaultFg = true;
        else if (p == 49) pen_.defaultBg = true;
        else if (p >= 30 && p <= 37) fg(paletteFromAnsi(p - 30));
        else if (p >= 90 && p <= 97) fg(8 + paletteFromAnsi(p - 90));
        else if (p >= 40 && p <= 47) bg(paletteFromAnsi(p - 40));
        else if (p >= 100 && p <= 107) bg(8 + paletteFromAnsi(p - 100));
        else unexpected += "[sgr " + std::to_string(p) + "]";
    }
}

void VtScreen::csi(std::string_view params, char final) {
    // Private modes are matched as whole strings, with 'h' setting the mode and any other final
    // clearing it.
    if (!params.empty() && params[0] == '?') {
        if (params == "?2026") sync_ = final == 'h';
        else if (params == "?25") cursorVisible_ = final == 'h';
        else unexpected += "[mode " + std::string(params) + "]";
        return;
    }
    const auto n = numbers(params);
    // Relative moves and erases start from the clamped column, so a pending wrap acts as if the
    // cursor sat on the last column.
    const int col = std::min(col_, columns_);
    switch (final) {
        case 'H':
            row_ = param(n, 0, 1);
            col_ = param(n, 1, 1);
            if (row_ > rows_ || col_ > columns_) unexpected += "[cursor outside]";
            row_ = std::min(row_, rows_);
            col_ = std::min(col_, columns_);
            break;
        // Up stops at the top margin when the cursor starts inside or below the region, and at row
        // 1 when it starts above it. Down mirrors this with the bottom margin and the last row.
        case 'A': row_ = std::max(row_ < top_ ? 1 : top_, row_ - param(n, 0, 1)); col_ = col; break;
        case 'B': row_ = std::min(row_ > bottom_ ? rows_ : bottom_, row_ + param(n, 0, 1)); col_ = col; break;
        case 'C': col_ = std::min(columns_, col + param(n, 0, 1)); break;
        case 'D': col_ = std::max(1, col - param(n, 0, 1)); break;
        case 'G': col_ = std::min(columns_, param(n, 0, 1)); break;
        case 'd': row_ = std::min(rows_, param(n, 0, 1)); col_ = col; break;
        case 'm': sgr(params); break;
        case 'J': {
            // Mode 0 erases from the cursor to the screen's end, mode 1 from the top-left through
            // the cursor, and any other mode the whole screen.
            const int mode = n.empty() ? 0 : n[0];
            if (mode == 0) eraseCells(col, row_, columns_, rows_);
            else if (mode == 1) eraseCells(1, 1, col, row_);
            else eraseCells(1, 1, columns_, rows_);
            break;
        }
        case 'K': {
            const int mode = n.empty() ? 0 : n[0];
            // Mode 0 erases from the cursor to the line's end, mode 1 from column 1 through the
            // cursor, and any other mode the whole line.
            eraseCells(mode == 0 ? col : 1, row_, mode == 1 || mode == 2 ? (mode == 1 ? col : columns_) : columns_, row_);
            break;
        }
        case 'r':
            top_ = param(n, 0, 1);
            bottom_ = param(n, 1, rows_);
            if (n.empty()) bottom_ = rows_;
            // Margins are checked only when given. A region of one row, or one reaching past the
            // screen, falls back to the whole screen. Any margin command homes the cursor.
            if (!n.empty() && (top_ >= bottom_ || bottom_ > rows_)) {
                unexpected += "[bad margins]";
                top_ = 1;
                bottom_ = rows_;
            }
            row_ = 1;
            col_ = 1;
            break;
        case 'L':
        case 'M':
            // Both insert and delete shift from the cursor row to the bottom margin: M pulls rows
            // up and L pushes them down.
            if (row_ < top_ || row_ > bottom_) break;  // outside the margins: no effect
            shiftRows(row_, bottom_, final == 'M' ? param(n, 0, 1) : -param(n, 0, 1));
            col_ = 1;
            break;
        case 'S':
            // The whole parameter counts toward scrollback, uncapped by the region height, but
            // only for a whole-screen region.
            if (top_ == 1 && bottom_ == rows_) scrollback_ += param(n, 0, 1);
            shiftRows(top_, bottom_, param(n, 0, 1));
            break;
        case 'T': shiftRows(top_, bottom_, -param(n, 0, 1)); break;
        case 't': break;  // title stack
        default: unexpected += std::string("[csi ") + final + "]";
    }
}

// A `continue` leaves an unfinished unit in pending_ for later bytes, even across calls. pending_
// is cleared only once a unit has been acted on or rejected.
void VtScreen::feed(std::string_view bytes) {
    for (char byte : bytes) {
        pending_.push_back(byte);
        const auto& p = pending_;
        const auto first = static_cast<unsigned char>(p[0]);
        if (first == 0x1b) {
            if (p.size() < 2) continue;
            if (p[1] == '[') {
                const auto last = static_cast<unsigned char>(p.back());
                // The size check keeps the '[' itself, which lies in 0x40–0x7e, from ending the
                // sequence. csi() gets only the bytes between '[' and the final byte.
                if (p.size() < 3 || last < 0x40 || last > 0x7e) continue;
                csi(std::string_view(p).substr(2, p.size() - 3), static_cast<char>(last));
            } else if (p[1] == ']') {
                if (p.back() != '\a') continue;
            } else if (p[1] == '7') {
                saved_ = {col_, row_, pen_};
            } else if (p[1] == '8') {
                col_ = saved_.col;
                row_ = saved_.row;
                pen_ = saved_.pen;
            } else {
                unexpected += "[esc]";
            }
        } else if (first < 0x80) {
            if (first < 32 || first == 127) control(first);
            else print(first);
        } else {
            // A lead byte from 0xE0 up means three bytes; any other lead means two. The first of
            // the 256 codes whose glyph() equals the collected bytes is printed.
            const std::size_t need = first >= 0xE0 ? 3 : 2;
            if (p.size() < need) continue;
            int found = -1;
            for (int ch = 0; ch < 256; ++ch) {
                if (glyph(static_cast<std::uint8_t>(ch)) == p) { found = ch; break; }
            }
            if (found < 0) unexpected += "[glyph]";
            else print(static_cast<std::uint8_t>(found));
        }
        pending_.clear();
    }
}

// Terminal cell (c, r) is compared with window cell (c + offCol, r + offRow), the offset placing
// the terminal cursor on the window's. For an 80x25 terminal over a 100x30 window, this passes
// only with offCol in 0..20 and offRow in 0..5.
bool VtScreen::shows(const TextWindow& window) const {
    const int cols = std::min(columns_, window.width());
    const int rows = std::min(rows_, window.height());
    const int offCol = window.col() - col_;
    const int offRow = window.row() - row_;
    if (offCol < 0 || offRow < 0 || offCol > window.width() - cols || offRow > window.height() - rows) return false;
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= cols; ++c) {
            const VtCell& a = at(c, r);
            const Cell& b = window.at(c + offCol, r + offRow);
            if (glyph(a.ch) != glyph(b.ch) || a.defaultBg) return false;
            const bool blank = glyph(a.ch) == " ";
            // A blank compares only its background. Any other cell needs the same attr byte and a
            // palette text colour.
            if (blank ? attr::background(a.attr) != attr::background(b.attr) : (a.attr != b.attr || a.defaultFg)) return false;
        }
    }
    return true;
}

}  // namespace quadrelo::testing
