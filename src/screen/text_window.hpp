#pragma once
// The text window: the screen the program writes to, kept entirely in memory.
// W x H cells of (character, attribute), a cursor and the current attribute.
// The terminal only ever shows a copy of it (see renderer.hpp), so everything
// the program "puts on the screen" is decided here, without any I/O.
// A cell's colours are an attribute byte (see attribute.hpp).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "screen/attribute.hpp"

namespace quadrelo {

struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = attr::kPlain;
    friend bool operator==(const Cell&, const Cell&) = default;
};

class TextWindow {
public:
    TextWindow(int width, int height, std::uint8_t attr = attr::kPlain);

    int width() const { return width_; }
    int height() const { return height_; }
    // Cursor column 1..width and row 1..height.
    int col() const { return col_; }
    int row() const { return row_; }
    std::uint8_t attr() const { return attr_; }
    const Cell& at(int col, int row) const { return cells_[index(col, row)]; }

    // Text colour: low four bits and bit 7 of c; the background bits stay.
    void textColor(std::uint8_t c) { attr_ = attr::afterTextColor(attr_, c); }
    // Background: only c mod 8 is used, so 15 gives light grey (7).
    void textBackground(std::uint8_t c) { attr_ = attr::afterTextBackground(attr_, c); }
    void clear();
    void put(std::uint8_t ch);
    void write(std::string_view text);

    // The characters of one row, for tests and diagnostics.
    std::string rowText(int row) const;

    // Change marks, so that whoever copies the window elsewhere (the
    // renderer) looks only at rows that changed since it last looked. Every
    // change to a row's cells gives the row a new stamp, larger than any
    // before; a row keeps its stamp when scrolling moves it, and `scrolled`
    // counts the rows scrolled out at the top since the window was made.
    std::uint64_t changeStamp() const { return stamp_; }
    std::uint64_t rowStamp(int row) const { return rowStamps_[static_cast<std::size_t>(row - 1)]; }
    std::uint64_t scrolled() const { return scrolled_; }

private:
    std::size_t index(int col, int row) const {
        return static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(col - 1);
    }
    void lineFeed();
    void scrollUp();

    int width_;
    int height_;
    int col_ = 1;
    int row_ = 1;
    std::uint8_t attr_;
    std::vector<Cell> cells_;
    std::uint64_t stamp_ = 1;
    std::vector<std::uint64_t> rowStamps_;
    std::uint64_t scrolled_ = 0;
};

}  // namespace quadrelo
