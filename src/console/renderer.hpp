#pragma once
// Brings a terminal up to date with the text window. It remembers what the
// terminal shows and, for each frame, sends only the cells that look
// different, each run placed by explicit cursor addressing and with an SGR
// only where the colours change. A frame of more than one run is wrapped in
// synchronized output with the cursor hidden while drawing; a frame of one run
// (a typed character, a changed status line) has no intermediate state worth
// hiding and goes without that envelope, which would cost more than the run.
// Pure: it produces bytes, it writes none.

#include <cstdint>
#include <string>
#include <vector>

#include "console/text_window.hpp"

namespace quadrelo {

class Renderer {
public:
    // The terminal's size; cells of the window beyond it are not drawn. Also
    // forgets what the terminal shows, so the next frame repaints everything.
    void resize(int termCols, int termRows);
    // Forget what the terminal shows (after a stop and continue, say).
    void invalidate() { known_ = false; }
    // The bytes that make the terminal show `window`; empty when it already does.
    std::string frame(const TextWindow& window);

private:
    void repaintBase(std::string& out, const TextWindow& window);
    // Appends the row's changed runs and returns how many there were.
    int drawRow(std::string& out, const TextWindow& window, int row, int lastCol);

    int termCols_ = 0;  // 0: the window's own size
    int termRows_ = 0;
    bool known_ = false;        // does shown_ describe the terminal?
    int shownWidth_ = 0;
    std::vector<Cell> shown_;
    std::uint8_t sgr_ = 0;      // the terminal's current colours ...
    bool sgrKnown_ = false;     // ... when known
    int cursorCol_ = 0;         // where the terminal's cursor is (0: unknown)
    int cursorRow_ = 0;
};

}  // namespace quadrelo
