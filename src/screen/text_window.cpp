/*
 * Keeps the window as a row-major vector of cells, plus a cursor and the current attribute. `put`
 * handles bell, backspace, line feed and carriage return, and writes any other byte at the cursor,
 * wrapping at the right edge. `lineFeed` scrolls once the cursor passes the bottom. Each change to
 * a row copies a freshly incremented counter into that row's stamp, and scrolling moves the stamps
 * along with their rows.
 */
#include "screen/text_window.hpp"

#include <algorithm>

namespace quadrelo {

// Both sizes are at least 1, so `index` and `scrollUp` never work on an empty grid; all rows start
// with the initial stamp.
TextWindow::TextWindow(int width, int height, std::uint8_t attr)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      attr_(attr),
      cells_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), Cell{' ', attr}),
      rowStamps_(static_cast<std::size_t>(height_), stamp_) {}

void TextWindow::clear() {
    std::fill(cells_.begin(), cells_.end(), Cell{' ', attr_});
    col_ = 1;
    row_ = 1;
    // Every row gets the same new stamp, even rows that were already blank.
    std::fill(rowStamps_.begin(), rowStamps_.end(), ++stamp_);
}

void TextWindow::scrollUp() {
    std::move(cells_.begin() + width_, cells_.end(), cells_.begin());
    std::fill(cells_.end() - width_, cells_.end(), Cell{' ', attr_});
    // Stamps move with their rows; only the new blank bottom row gets a fresh stamp.
    std::rotate(rowStamps_.begin(), rowStamps_.begin() + 1, rowStamps_.end());
    rowStamps_.back() = ++stamp_;
    ++scrolled_;
}

void TextWindow::lineFeed() {
    ++row_;
    while (row_ > height_) {
        scrollUp();
        --row_;
    }
}

void TextWindow::put(std::uint8_t ch) {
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
    Cell& cell = cells_[index(col_, row_)];
    // Rewriting an identical cell leaves the row's stamp alone, so a copier need not revisit the
    // row.
    if (cell != Cell{ch, attr_}) {
        cell = Cell{ch, attr_};
        rowStamps_[static_cast<std::size_t>(row_ - 1)] = ++stamp_;
    }
    // Writing in the last column (80 of 80) moves the cursor to column 1 of the next row,
    // scrolling if it was the bottom row.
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
