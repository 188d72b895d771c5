#include "console/renderer.hpp"

#include <algorithm>

#include "console/escapes.hpp"
#include "console/glyphs.hpp"

namespace quadrelo {

namespace {

// Two cells look the same when they show the same character in the same
// colours; a blank shows no text colour, only its background.
bool looksSame(const Cell& a, const Cell& b) {
    if (a.ch != b.ch) return false;
    if (a.ch == ' ') return (a.attr & 0xF0) == (b.attr & 0xF0);
    return a.attr == b.attr;
}

// A gap of unchanged cells this short is cheaper to write again than to
// jump over with a new cursor placement.
constexpr int kMaxBridgedGap = 4;

}  // namespace

void Renderer::resize(int termCols, int termRows) {
    termCols_ = std::max(0, termCols);
    termRows_ = std::max(0, termRows);
    known_ = false;
}

void Renderer::repaintBase(std::string& out, const TextWindow& window) {
    // Erase with the background of the top-left cell, which is the window's
    // background after every clearing; the diff below then only draws text.
    const std::uint8_t base = window.at(1, 1).attr;
    esc::appendAttribute(out, base, sgr_, sgrKnown_);
    sgr_ = base;
    sgrKnown_ = true;
    out += esc::kEraseScreen;
    shownWidth_ = window.width();
    shown_.assign(static_cast<std::size_t>(window.width()) * static_cast<std::size_t>(window.height()), Cell{' ', base});
    cursorCol_ = 0;
    known_ = true;
}

int Renderer::drawRow(std::string& out, const TextWindow& window, int row, int lastCol) {
    int runs = 0;
    Cell* shownRow = shown_.data() + static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(shownWidth_);
    int col = 1;
    while (col <= lastCol) {
        if (looksSame(window.at(col, row), shownRow[col - 1])) {
            ++col;
            continue;
        }
        ++runs;
        esc::appendCursorTo(out, col, row);
        int end = col;  // one past the last cell written in this run
        while (end <= lastCol) {
            const Cell& cell = window.at(end, row);
            if (looksSame(cell, shownRow[end - 1])) {
                int next = end;
                while (next <= lastCol && next - end <= kMaxBridgedGap && looksSame(window.at(next, row), shownRow[next - 1])) ++next;
                bool bridge = next <= lastCol && next - end <= kMaxBridgedGap;
                for (int k = end; bridge && k < next; ++k) {
                    const Cell& gap = window.at(k, row);
                    bridge = gap.attr == sgr_ && gap.ch >= 32 && gap.ch < 127;
                }
                if (!bridge) break;
            }
            esc::appendAttribute(out, cell.attr, sgr_, sgrKnown_);
            sgr_ = cell.attr;
            sgrKnown_ = true;
            out += glyph(cell.ch);
            shownRow[end - 1] = cell;
            ++end;
        }
        // After the last column the terminal may hold a pending wrap, so its
        // cursor position is not known there.
        cursorCol_ = end <= lastCol ? end : 0;
        cursorRow_ = row;
        col = end;
    }
    return runs;
}

std::string Renderer::frame(const TextWindow& window) {
    std::string body;
    const int cols = termCols_ > 0 ? std::min(termCols_, window.width()) : window.width();
    const int rows = termRows_ > 0 ? std::min(termRows_, window.height()) : window.height();
    const bool repaint = !known_ || shownWidth_ != window.width() ||
                         shown_.size() != static_cast<std::size_t>(window.width()) * static_cast<std::size_t>(window.height());
    if (repaint) repaintBase(body, window);
    int runs = 0;
    for (int row = 1; row <= rows; ++row) runs += drawRow(body, window, row, cols);

    const int curCol = std::min(window.col(), cols);
    const int curRow = std::min(window.row(), rows);
    if (curCol != cursorCol_ || curRow != cursorRow_) {
        esc::appendCursorTo(body, curCol, curRow);
        cursorCol_ = curCol;
        cursorRow_ = curRow;
    }
    if (!repaint && runs <= 1) return body;
    std::string out;
    out.reserve(body.size() + 2 * (esc::kSyncBegin.size() + esc::kHideCursor.size()));
    out += esc::kSyncBegin;
    out += esc::kHideCursor;
    out += body;
    out += esc::kShowCursor;
    out += esc::kSyncEnd;
    return out;
}

}  // namespace quadrelo
