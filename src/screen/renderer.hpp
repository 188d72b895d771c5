#pragma once
// Brings a terminal up to date with the text window. It remembers what the
// terminal shows and, for each frame, sends only what looks different:
//  - rows the window did not change since the last frame (its change marks)
//    are not looked at;
//  - when the window scrolled, or was cleared and written again a few rows
//    higher or lower, the terminal's rows are moved inside scroll margins
//    that hold exactly the window's rows (delete or insert lines at the top,
//    so no line ever reaches the terminal's scrollback), if that is cheaper;
//  - a frame that redraws every row may start by erasing the screen, and a row
//    that ends in blanks of one background may end with erase-to-end-of-line,
//    both only on terminals whose erase takes the current background and only
//    when cheaper than writing the blanks;
//  - a short unchanged gap inside a run is written again when that costs no
//    more than jumping over it; the cursor takes the shortest motion;
//  - a blank needs only its background, so its text colour is never set.
// A frame of more than one run is wrapped in synchronized output with the
// cursor hidden while drawing; a frame of one run (a typed character, a
// changed status line) has no intermediate state worth hiding and goes
// without that envelope, which would cost more than the run.
//
// When the terminal is smaller than the window, it shows the part of the
// window that holds the cursor, moving that view only as far as the cursor
// needs. Pure: it produces bytes, it writes none.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "screen/text_window.hpp"

namespace quadrelo {

class Renderer {
public:
    // Whether the terminal erases (and fills the lines that deleting brings
    // in) with the current background rather than its own.
    void setBackgroundErase(bool on) { backgroundErase_ = on; }
    // Starts over on a terminal of this size (0: the window's own) of which
    // nothing is known: what it shows, its colours, its margins and the
    // cursor, all of which a resize or a hand-back of the terminal may have
    // changed. The next frame repaints everything.
    void startOver(int termCols, int termRows);
    // The bytes that make the terminal show `window`; empty when it already does.
    std::string frame(const TextWindow& window);

private:
    // One terminal cell as the renderer believes it; not `known` after an
    // erase that took the terminal's own background.
    struct Shown {
        std::uint8_t ch = ' ';
        std::uint8_t attr = 0;
        bool known = false;
    };
    enum class Start { Diff, Shift, Erase };
    // The row moves tried when the window did not scroll, as when it was
    // cleared and written again a few rows higher or lower: rows moved up by
    // delete (> 0) or down by insert (< 0) lines.
    static constexpr auto kShiftsTried = std::to_array({-3, -2, -1, 1, 2, 3});
    // The starts of a frame worth trying besides the plain diff.
    struct Starts {
        // Some of kShiftsTried, or the window's own scroll alone.
        std::array<int, kShiftsTried.size()> shifts = {};
        std::size_t count = 0;
        bool erase = false;
    };

    bool placeView(const TextWindow& window);
    int terminalCols(const TextWindow& window) const { return termCols_ > 0 ? termCols_ : window.width(); }
    int terminalRows(const TextWindow& window) const { return termRows_ > 0 ? termRows_ : window.height(); }
    const Cell* windowRow(const TextWindow& window, int viewRow) const {
        return &window.at(offCol_ + 1, offRow_ + viewRow);
    }
    Shown* shownRow(int viewRow) { return shown_.data() + static_cast<std::size_t>(viewRow - 1) * static_cast<std::size_t>(viewCols_); }

    int repaint(std::string& out, const TextWindow& window);
    int drawChanges(std::string& out, const TextWindow& window);
    bool everyRowChanged(const TextWindow& window) const;
    Starts startsWorthTrying(const TextWindow& window, int scroll);
    int rowsMatching(const TextWindow& window, int shift);
    int paint(std::string& out, const TextWindow& window, Start start, int shift, int scroll);
    void shiftRows(std::string& out, const TextWindow& window, int lines);
    void eraseScreen(std::string& out, std::uint8_t attr);
    std::uint8_t commonBackground(const TextWindow& window) const;
    void setBackground(std::string& out, std::uint8_t attr);
    int drawRow(std::string& out, const TextWindow& window, int row);
    int drawRuns(std::string& out, const Cell* cells, Shown* shown, int row, int lastCol);
    bool gapWorthWriting(const Cell* cells, const Shown* shown, int col, int lastCol) const;
    bool writesAsOneByte(const Cell& cell) const;
    void eraseLineEnd(std::string& out, Shown* shown, int row, int fromCol, std::uint8_t attr);
    void setColours(std::string& out, const Cell& cell);
    void moveTo(std::string& out, int col, int row);

    bool backgroundErase_ = false;
    int termCols_ = 0;  // 0: the window's own size
    int termRows_ = 0;
    bool known_ = false;  // does shown_ describe the terminal?
    // The view: viewCols_ x viewRows_ cells of the window from (offCol_ + 1,
    // offRow_ + 1) on, shown from the terminal's top-left corner.
    int viewCols_ = 0;
    int viewRows_ = 0;
    int offCol_ = 0;
    int offRow_ = 0;
    std::vector<Shown> shown_;
    // The window's change marks as of the last frame.
    std::uint64_t seenStamp_ = 0;
    std::uint64_t seenScrolled_ = 0;
    int fg_ = -1;  // the terminal's current SGR colour codes (-1: not known)
    int bg_ = -1;
    int cursorCol_ = 0;  // where the terminal's cursor is (0: not known)
    int cursorRow_ = 0;
    int lastCol_ = 0;  // the terminal's last column, where a write leaves a pending wrap
};

}  // namespace quadrelo
