/*
 * Finds, per frame, the smallest rectangle of view cells that differ from the remembered console
 * contents, then records that rectangle as sent. placeView fits the view to the area and the
 * cursor first; any change of size or offset clears that memory, so the whole view is sent.
 */
#include "windows/windows_cell_frame.hpp"

#include <algorithm>

#include "screen/view.hpp"

namespace quadrelo {

void CellFrame::resize(int columns, int rows) {
    areaCols_ = std::max(columns, 0);
    areaRows_ = std::max(rows, 0);
    forget();
}

void CellFrame::placeView(const TextWindow& window) {
    const int cols = areaCols_ > 0 ? std::min(areaCols_, window.width()) : window.width();
    const int rows = areaRows_ > 0 ? std::min(areaRows_, window.height()) : window.height();
    const auto [offCol, offRow] = followCursor(window, cols, rows, {offCol_, offRow_});
    // Remembered cells belong to the old view, so a moved or resized view is redrawn whole.
    if (cols != viewCols_ || rows != viewRows_ || offCol != offCol_ || offRow != offRow_) forget();
    viewCols_ = cols;
    viewRows_ = rows;
    offCol_ = offCol;
    offRow_ = offRow;
}

std::size_t CellFrame::shownIndex(int viewCol, int viewRow) const {
    // Row-major from (1,1): in an 80-column view, (3,2) is 80 + 2 = 82.
    return static_cast<std::size_t>(viewRow - 1) * static_cast<std::size_t>(viewCols_) +
           static_cast<std::size_t>(viewCol - 1);
}

CellBlock CellFrame::frame(const TextWindow& window) {
    placeView(window);
    CellBlock block;
    block.left = viewCols_ + 1;
    block.top = viewRows_ + 1;
    const bool known = !shown_.empty();
    if (!known) shown_.assign(static_cast<std::size_t>(viewCols_) * static_cast<std::size_t>(viewRows_), Cell{});
    for (int r = 1; r <= viewRows_; ++r) {
        for (int c = 1; c <= viewCols_; ++c) {
            const Cell& cell = window.at(offCol_ + c, offRow_ + r);
            // Without a remembered view every cell counts as changed.
            if (known && cell == shown_[shownIndex(c, r)]) continue;
            block.left = std::min(block.left, c);
            block.right = std::max(block.right, c);
            block.top = std::min(block.top, r);
            block.bottom = std::max(block.bottom, r);
        }
    }
    // No cell differed, or the view is empty: right is still 0, and the default block has zero
    // rows.
    if (block.right == 0) return CellBlock{};
    for (int r = block.top; r <= block.bottom; ++r) {
        for (int c = block.left; c <= block.right; ++c) {
            shown_[shownIndex(c, r)] = window.at(offCol_ + c, offRow_ + r);
        }
    }
    // From view cells to window cells, and where they go.
    block.toColumn = block.left - 1;
    block.toRow = block.top - 1;
    // Example: changed view cells (3,2) to (10,5) with offCol_ 5 go to area column 2, row 1, and
    // are window columns 8 to 15.
    block.left += offCol_;
    block.right += offCol_;
    block.top += offRow_;
    block.bottom += offRow_;
    return block;
}

}  // namespace quadrelo
