// Arbitrary writes and colour changes on windows of arbitrary small sizes.
// After every character the cursor is inside the window, and the character
// sits where the window's rules put it: at the cursor, or one row higher when
// writing in the last cell of the bottom row scrolled the window up.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_support.hpp"
#include "screen/text_window.hpp"

namespace {

using quadrelo::Cell;
using quadrelo::TextWindow;

[[noreturn]] void fail(const char* what) { quadrelo::fuzzing::fail("text window", what); }

void check(bool condition, const char* what) {
    if (!condition) fail(what);
}

using quadrelo::fuzzing::takeByte;

// A blank row holds spaces in the current attribute. The checks call this only right after a
// clear, a line feed or a scroll, when new rows take that attribute.
bool rowIsBlank(const TextWindow& w, int row) {
    for (int c = 1; c <= w.width(); ++c) {
        if (w.at(c, row) != Cell{' ', w.attr()}) return false;
    }
    return true;
}

void checkCursor(const TextWindow& w) {
    check(w.col() >= 1 && w.col() <= w.width(), "cursor column outside the window");
    check(w.row() >= 1 && w.row() <= w.height(), "cursor row outside the window");
}

// One character through put(), checked against where it must land.
void putChecked(TextWindow& w, std::uint8_t ch) {
    // Position and size are taken before put() so the outcome can be compared with where the
    // character started.
    const int c = w.col(), r = w.row(), width = w.width(), height = w.height();
    const Cell before = w.at(c, r);
    // The row's change stamp and the scroll count are taken so that any changed cell can be
    // matched with a newer stamp, or with a scroll that moved the rows.
    const std::uint64_t stamp = w.rowStamp(r);
    const std::uint64_t scrolled = w.scrolled();
    w.put(ch);
    checkCursor(w);
    check(w.at(c, r) == before || w.rowStamp(r) > stamp || w.scrolled() != scrolled, "a changed row kept its change mark");
    // Bell, backspace, carriage return and line feed only move the cursor, so they return before
    // the cell checks.
    switch (ch) {
        case 7:
            check(w.col() == c && w.row() == r, "the bell moved the cursor");
            return;
        case 8:
            // Backspace stops at column 1 and never goes back to the row above.
            check(w.col() == (c > 1 ? c - 1 : 1) && w.row() == r, "backspace");
            return;
        case 13:
            check(w.col() == 1 && w.row() == r, "carriage return");
            return;
        case 10:
            check(w.col() == c, "a line feed moved the column");
            // A line feed keeps the column. On the bottom row it scrolls, and the row it lands on
            // must be blank.
            if (r < height) check(w.row() == r + 1, "line feed");
            else check(w.row() == height && rowIsBlank(w, height), "line feed on the bottom row scrolls");
            return;
        default:
            break;
    }
    // Every other byte, other control bytes included, is written as a cell in the current
    // attribute.
    const Cell written{ch, w.attr()};
    // Three cases, e.g. width 5: at column 3 the cursor goes to 4; at column 5 above the bottom
    // row it wraps to column 1 of the next row; at the bottom right the window scrolls, so the
    // character ends at (5, height-1), and with height 1 it scrolls away unchecked.
    if (c < width) {
        check(w.col() == c + 1 && w.row() == r, "the cursor did not advance");
        check(w.at(c, r) == written, "the character is not at the cursor");
    } else if (r < height) {
        check(w.col() == 1 && w.row() == r + 1, "no wrap at the right edge");
        check(w.at(c, r) == written, "the character is not in the last column");
    } else {
        check(w.col() == 1 && w.row() == height, "no wrap at the bottom right cell");
        check(rowIsBlank(w, height), "the new bottom row is not blank");
        if (height > 1) check(w.at(c, height - 1) == written, "the scrolled character is lost");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view in(reinterpret_cast<const char*>(data), size);
    // Sizes from -1 to 30 wide and -1 to 14 high: the window has at least one cell.
    const int width = static_cast<int>(takeByte(in) % 32) - 1;
    const int height = static_cast<int>(takeByte(in) % 16) - 1;
    TextWindow w(width, height, takeByte(in));
    // E.g. width byte 0 gives -1 and byte 1 gives 0; both must come out as width 1.
    check(w.width() == (width < 1 ? 1 : width) && w.height() == (height < 1 ? 1 : height), "window size");
    checkCursor(w);

    while (!in.empty()) {
        const std::uint8_t op = takeByte(in);
        const std::uint8_t arg = takeByte(in);
        // Ops 4 and 5 both go to putChecked, so single characters are twice as likely as each
        // other op.
        switch (op % 6) {
            case 0: {
                const std::uint8_t before = w.attr();
                w.textColor(arg);
                // Bits 0x70 stay and bits 0x8F come from arg, e.g. before 0x1E, arg 0xA3 gives
                // 0x10 | 0x83 = 0x93.
                check(w.attr() == ((before & 0x70) | (arg & 0x8F)), "text colour");
                break;
            }
            case 1: {
                const std::uint8_t before = w.attr();
                w.textBackground(arg);
                // arg % 8 lands in bits 4 to 6, e.g. arg 13 gives 0x50, combined with bits 0x8F of
                // before.
                check(w.attr() == (((arg % 8) << 4) | (before & 0x8F)), "background colour");
                break;
            }
            case 2:
                w.clear();
                check(w.col() == 1 && w.row() == 1, "clear homes the cursor");
                for (int r = 1; r <= w.height(); ++r) check(rowIsBlank(w, r), "clear leaves the window blank");
                break;
            case 3: {
                // A run of text written in one call: the cursor ends inside.
                const std::size_t length = std::min<std::size_t>(arg, in.size());
                // After a run, only the cursor is checked, because write() is not traced character
                // by character.
                w.write(in.substr(0, length));
                in.remove_prefix(length);
                checkCursor(w);
                break;
            }
            default:
                putChecked(w, arg);
                break;
        }
    }
    for (int r = 1; r <= w.height(); ++r) {
        check(w.rowText(r).size() == static_cast<std::size_t>(w.width()), "row text length");
    }
    return 0;
}
