#pragma once
// Which cells of the text window a console that is written cell by cell
// (the Windows console's cell-writing service) must be sent so that it shows
// the window: for each frame, one rectangle from the first to the last row,
// and from the first to the last column, that differ from what it shows. One
// rectangle is one write, so the console takes a frame whole or not at all.
//
// When the console's area is smaller than the window, it shows the part of
// the window that holds the cursor, moving that view only as far as the
// cursor needs, as the terminal renderer does. Pure: it decides, it writes
// nothing.

#include <cstddef>
#include <vector>

#include "screen/text_window.hpp"

namespace quadrelo {

// Cells of the window, from column `left` to `right` and row `top` to
// `bottom` (from 1), and where the top-left one goes in the console's area
// (from 0).
struct CellBlock {
    int left = 1;
    int top = 1;
    int right = 0;
    int bottom = 0;
    int toColumn = 0;
    int toRow = 0;
    int columns() const { return right - left + 1; }
    int rows() const { return bottom - top + 1; }
    friend bool operator==(const CellBlock&, const CellBlock&) = default;
};

class CellFrame {
public:
    // The size of the console's area (at most the window's is used). Forgets
    // what the console shows, so the next frame sends everything.
    void resize(int columns, int rows);
    // Forgets what the console shows.
    void forget() { shown_.clear(); }
    // The block to send; empty (no rows) when the console already shows the window.
    CellBlock frame(const TextWindow& window);
    // Where the window's cursor stands in the console's area (from 0).
    int cursorColumn(const TextWindow& window) const { return window.col() - 1 - offCol_; }
    int cursorRow(const TextWindow& window) const { return window.row() - 1 - offRow_; }

private:
    void placeView(const TextWindow& window);
    std::size_t shownIndex(int viewCol, int viewRow) const;

    int areaCols_ = 0;  // 0: the window's own size
    int areaRows_ = 0;
    int viewCols_ = 0;
    int viewRows_ = 0;
    int offCol_ = 0;  // the view's top-left cell is the window's (offCol_ + 1, offRow_ + 1)
    int offRow_ = 0;
    std::vector<Cell> shown_;  // the view as the console shows it; empty: not known
};

}  // namespace quadrelo
