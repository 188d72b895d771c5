#pragma once
// The part of the text window that a smaller screen shows. It holds the
// cursor, and moves only as far as the cursor needs, so the text does not
// jump about while the user works inside the part already shown.

#include <algorithm>

#include "screen/text_window.hpp"

namespace quadrelo {

// The view's top-left cell is the window's (col + 1, row + 1).
struct ViewOffset {
    int col = 0;
    int row = 0;
    friend bool operator==(const ViewOffset&, const ViewOffset&) = default;
};

// The offset of a view of `cols` x `rows` cells (each at most the window's)
// that was at `previous` before.
inline ViewOffset followCursor(const TextWindow& window, int cols, int rows, ViewOffset previous) {
    int col = std::clamp(previous.col, window.col() - cols, window.col() - 1);
    int row = std::clamp(previous.row, window.row() - rows, window.row() - 1);
    return {std::clamp(col, 0, window.width() - cols), std::clamp(row, 0, window.height() - rows)};
}

}  // namespace quadrelo
