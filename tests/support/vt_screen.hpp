#pragma once
// A small terminal emulator that understands exactly what the renderer may
// send, so tests can check that the terminal ends up showing the window.
// Anything else it meets is a test failure (recorded in `unexpected`).
//
// Like a real terminal it starts in its own default colours, which are not
// any of the palette's, and SGR 0 brings them back; erasing, and the lines
// that scrolling brings in, take the current background only when made with
// background-colour erase, else the default one. A line feed or scroll-up at
// the bottom of a whole-screen region pushes the top line into the scrollback.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "screen/text_window.hpp"

namespace quadrelo::testing {

struct VtCell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = attr::kPlain;
    bool defaultFg = true;  // the terminal's own text colour ...
    bool defaultBg = true;  // ... and background, whatever attr says
};

class VtScreen {
public:
    VtScreen(int columns, int rows, bool backgroundErase = false);
    void feed(std::string_view bytes);

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    const VtCell& at(int col, int row) const { return cells_[static_cast<std::size_t>((row - 1) * columns_ + (col - 1))]; }
    std::string rowText(int row) const;
    int col() const { return col_; }
    int row() const { return row_; }
    bool cursorVisible() const { return cursorVisible_; }
    bool syncOpen() const { return sync_; }
    int scrollback() const { return scrollback_; }  // lines pushed into the history
    std::string unexpected;

    // True when the terminal shows part of the window with the cursor where
    // the window has it: every cell of that part looks like the window's (a
    // blank's text colour is invisible; the terminal's default colours match
    // no cell), and the part is as large as the terminal or the window allows.
    bool shows(const TextWindow& window) const;

private:
    void csi(std::string_view params, char final);
    void sgr(std::string_view params);
    void print(std::uint8_t ch);
    void control(std::uint8_t ch);
    VtCell blank() const;
    VtCell& cell(int col, int row) { return cells_[static_cast<std::size_t>((row - 1) * columns_ + (col - 1))]; }
    void eraseCells(int fromCol, int fromRow, int toCol, int toRow);
    // Moves the rows top..bottom up by n (down when n < 0), blank rows coming in.
    void shiftRows(int top, int bottom, int n);
    void lineFeed();

    int columns_;
    int rows_;
    bool backgroundErase_;
    std::vector<VtCell> cells_;
    int col_ = 1;
    int row_ = 1;
    int top_ = 1;  // scroll margins
    int bottom_;
    VtCell pen_;  // the current colours (its character unused)
    struct Saved {
        int col = 1;
        int row = 1;
        VtCell pen;
    } saved_;  // by ESC 7, for ESC 8
    bool cursorVisible_ = true;
    bool sync_ = false;
    int scrollback_ = 0;
    std::string pending_;  // an unfinished sequence or UTF-8 character
};

}  // namespace quadrelo::testing
