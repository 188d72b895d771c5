/*
 * Keeps a grid of cells with a cursor (1-based column and row) and the current colours. put writes
 * one byte at the cursor or acts on a control byte, wrapping at the right edge and scrolling at
 * the bottom. version_ goes up on each clear and each byte put.
 */
#include "console/text_window.hpp"

#include <algorithm>

namespace quadrelo {

// Width and height are clamped to at least 1, so the grid is never empty and scrollUp's shift by
// one row stays in range.
TextWindow::TextWindow(int width, int height, std::uint8_t attr)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      attr_(attr),
      cells_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), Cell{' ', attr}) {}

void TextWindow::clear() {
    std::fill(cells_.begin(), cells_.end(), Cell{' ', attr_});
    col_ = 1;
    row_ = 1;
    ++version_;
}

// Shifts every row up by one and blanks the bottom row in the current colours; the cursor is left
// to lineFeed.
void TextWindow::scrollUp() {
    std::move(cells_.begin() + width_, cells_.end(), cells_.begin());
    std::fill(cells_.end() - width_, cells_.end(), Cell{' ', attr_});
}

void TextWindow::lineFeed() {
    ++row_;
    while (row_ > height_) {
        scrollUp();
        --row_;
    }
}

void TextWindow::put(std::uint8_t ch) {
    ++version_;
    switch (ch) {
        case 7:  // the bell is silent
            return;
        case 8:  // backspace moves left and erases nothing
            if (col_ > 1) --col_;
            return;
        case 10:
            lineFeed();
            return;
        case 13:
            col_ = 1;
            return;
        default:
            break;
    }
    cells_[index(col_, row_)] = Cell{ch, attr_};
    // Writing the last column wraps at once: at width 80, column 81 becomes column 1 of the next
    // row, scrolling when that was the bottom row.
    if (++col_ > width_) {
        col_ = 1;
        lineFeed();
    }
}

void TextWindow::write(std::string_view text) {
    for (char c : text) put(static_cast<std::uint8_t>(c));
}

std::string TextWindow::rowText(int row) const {
    std::string s;
    s.reserve(static_cast<std::size_t>(width_));
    for (int c = 1; c <= width_; ++c) s.push_back(static_cast<char>(at(c, row).ch));
    return s;
}

}  // namespace quadrelo
