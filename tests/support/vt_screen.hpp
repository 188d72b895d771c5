#pragma once
// A small terminal emulator that understands exactly what the renderer may
// send, so tests can check that the terminal ends up showing the window.
// Anything else it meets is a test failure (recorded in `unexpected`).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/text_window.hpp"

namespace quadrelo::testing {

class VtScreen {
public:
    VtScreen(int columns, int rows);
    void feed(std::string_view bytes);

    const Cell& at(int col, int row) const { return cells_[static_cast<std::size_t>((row - 1) * columns_ + (col - 1))]; }
    int col() const { return col_; }
    int row() const { return row_; }
    bool cursorVisible() const { return cursorVisible_; }
    bool syncOpen() const { return sync_; }
    std::string unexpected;

    // True when every cell looks like the window's (a blank's text colour is invisible).
    bool shows(const TextWindow& window) const;

private:
    void csi(std::string_view params, char final);
    void sgr(std::string_view params);
    void print(std::uint8_t ch);

    int columns_;
    int rows_;
    std::vector<Cell> cells_;
    int col_ = 1;
    int row_ = 1;
    std::uint8_t attr_ = 0x07;
    bool cursorVisible_ = true;
    bool sync_ = false;
    std::string pending_;  // an unfinished sequence or UTF-8 character
};

}  // namespace quadrelo::testing
