#include "screen/renderer.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "screen/escapes.hpp"
#include "screen/glyphs.hpp"
#include "screen/view.hpp"

namespace quadrelo {

namespace {

bool isBlank(const Cell& c) { return c.ch == ' '; }

// A cell looks as the terminal shows it when it has the same character in
// the same colours; a blank shows no text colour, only its background.
template <typename S>
bool looksSame(const Cell& a, const S& b) {
    if (!b.known || a.ch != b.ch) return false;
    if (isBlank(a)) return attr::background(a.attr) == attr::background(b.attr);
    return a.attr == b.attr;
}

// Erasing to the end of the line costs its sequence; writing blanks a byte each.
constexpr int kEraseLineEndBytes = static_cast<int>(esc::kEraseLineEnd.size());

// The longest unchanged gap that may be worth writing again rather than
// jumping over (CSI n C): writing costs a byte a cell, while the jump grows
// only with the digits of n, so past the first gap that costs more to write
// than to jump, every longer one does too. It is 4: CSI n C is four bytes
// for two to nine cells, so a fifth cell already makes the jump cheaper.
constexpr int longestGapWorthWriting() {
    int cells = 1;
    while (cells + 1 <= esc::csiLength(cells + 1)) ++cells;
    return cells;
}
constexpr int kLongestGapWorthWriting = longestGapWorthWriting();

}  // namespace

void Renderer::startOver(int termCols, int termRows) {
    termCols_ = std::max(0, termCols);
    termRows_ = std::max(0, termRows);
    known_ = false;
    fg_ = -1;
    bg_ = -1;
    cursorCol_ = 0;
    cursorRow_ = 0;
}

// The part of the window the terminal shows; false when it is not the part
// the last frame showed.
bool Renderer::placeView(const TextWindow& window) {
    const int cols = std::min(terminalCols(window), window.width());
    const int rows = std::min(terminalRows(window), window.height());
    const auto [offCol, offRow] = followCursor(window, cols, rows, {offCol_, offRow_});
    const bool same = cols == viewCols_ && rows == viewRows_ && offCol == offCol_ && offRow == offRow_;
    viewCols_ = cols;
    viewRows_ = rows;
    offCol_ = offCol;
    offRow_ = offRow;
    lastCol_ = terminalCols(window);
    return same;
}

void Renderer::moveTo(std::string& out, int col, int row) {
    esc::appendMove(out, cursorCol_, cursorRow_, col, row);
    cursorCol_ = col;
    cursorRow_ = row;
}

void Renderer::setColours(std::string& out, const Cell& cell) {
    const int bg = esc::backgroundCode(cell.attr);
    const int fg = isBlank(cell) ? fg_ : esc::foregroundCode(cell.attr);
    esc::appendColours(out, fg != fg_ ? fg : -1, bg != bg_ ? bg : -1);
    fg_ = fg;
    bg_ = bg;
}

void Renderer::setBackground(std::string& out, std::uint8_t attr) {
    const int bg = esc::backgroundCode(attr);
    esc::appendColours(out, -1, bg != bg_ ? bg : -1);
    bg_ = bg;
}

// The background most blanks of the view have: the one to erase with.
std::uint8_t Renderer::commonBackground(const TextWindow& window) const {
    std::array<int, 16> counts{};
    for (int r = 1; r <= viewRows_; ++r) {
        const Cell* cells = windowRow(window, r);
        for (int c = 0; c < viewCols_; ++c) counts[static_cast<std::size_t>(attr::background(cells[c].attr))] += isBlank(cells[c]);
    }
    return attr::of(0, static_cast<int>(std::max_element(counts.begin(), counts.end()) - counts.begin()));
}

void Renderer::eraseScreen(std::string& out, std::uint8_t attr) {
    setBackground(out, attr);
    out += esc::kEraseScreen;
    std::fill(shown_.begin(), shown_.end(), Shown{' ', attr, backgroundErase_});
}

// Moves the view's rows up by `lines` (down when negative) inside margins
// around them: deleting or inserting lines at the top moves the rows without
// a line leaving the screen, so the scrollback never grows, and rows below
// the window stay put.
void Renderer::shiftRows(std::string& out, const TextWindow& window, int lines) {
    const std::uint8_t fill = window.at(window.width(), lines > 0 ? window.height() : 1).attr;
    if (backgroundErase_) setBackground(out, fill);
    const bool margins = viewRows_ < terminalRows(window);
    if (margins) {
        esc::appendMargins(out, 1, viewRows_);  // also puts the cursor home
        cursorCol_ = 1;
        cursorRow_ = 1;
    } else {
        moveTo(out, 1, 1);
    }
    if (lines > 0) esc::appendDeleteLines(out, lines);
    else esc::appendInsertLines(out, -lines);
    if (margins) out += esc::kResetMargins;
    cursorCol_ = 1;
    cursorRow_ = 1;
    const auto shift = static_cast<std::ptrdiff_t>(lines > 0 ? lines : -lines) * viewCols_;
    // The lines brought in take the current background where the terminal
    // erases with it; elsewhere their colour is the terminal's own, not known.
    const Shown brought{' ', fill, backgroundErase_};
    if (lines > 0) {
        std::move(shown_.begin() + shift, shown_.end(), shown_.begin());
        std::fill(shown_.end() - shift, shown_.end(), brought);
    } else {
        std::move_backward(shown_.begin(), shown_.end() - shift, shown_.end());
        std::fill(shown_.begin(), shown_.begin() + shift, brought);
    }
}

// Whether writing `cell` now costs one byte: it shows as itself and needs
// no colour change.
bool Renderer::writesAsOneByte(const Cell& cell) const {
    return showsAsItself(cell.ch) && esc::backgroundCode(cell.attr) == bg_ &&
           (isBlank(cell) || esc::foregroundCode(cell.attr) == fg_);
}

// Whether the unchanged gap from `col` on costs no more to write again than
// to jump over (CSI n C): the run goes on after it, and each of its cells
// costs one byte.
bool Renderer::gapWorthWriting(const Cell* cells, const Shown* shown, int col, int lastCol) const {
    int gap = 0;
    for (; col <= lastCol && looksSame(cells[col - 1], shown[col - 1]); ++col) {
        if (++gap > kLongestGapWorthWriting || !writesAsOneByte(cells[col - 1])) return false;
    }
    return col <= lastCol && gap <= esc::csiLength(gap);
}

int Renderer::drawRuns(std::string& out, const Cell* cells, Shown* shown, int row, int lastCol) {
    int runs = 0;
    int col = 1;
    while (col <= lastCol) {
        if (looksSame(cells[col - 1], shown[col - 1])) {
            ++col;
            continue;
        }
        ++runs;
        moveTo(out, col, row);
        int end = col;  // one past the last cell written in this run
        while (end <= lastCol) {
            if (looksSame(cells[end - 1], shown[end - 1]) && !gapWorthWriting(cells, shown, end, lastCol)) break;
            const Cell& cell = cells[end - 1];
            setColours(out, cell);
            out += glyph(cell.ch);
            shown[end - 1] = Shown{cell.ch, cell.attr, true};
            ++end;
        }
        // After the terminal's last column it may hold a pending wrap, so its
        // cursor position is not known there.
        cursorCol_ = end <= lastCol_ ? end : 0;
        cursorRow_ = end <= lastCol_ ? row : 0;
        col = end;
    }
    return runs;
}

void Renderer::eraseLineEnd(std::string& out, Shown* shown, int row, int fromCol, std::uint8_t attr) {
    moveTo(out, fromCol, row);
    setBackground(out, attr);
    out += esc::kEraseLineEnd;
    std::fill(shown + fromCol - 1, shown + viewCols_, Shown{' ', attr, true});
}

int Renderer::drawRow(std::string& out, const TextWindow& window, int row) {
    const Cell* cells = windowRow(window, row);
    Shown* shown = shownRow(row);
    const int cols = viewCols_;
    // Erase to the end of the line only where it takes the current background
    // and ends at the window's edge.
    int first = 0;
    if (backgroundErase_ && cols == lastCol_) {
        const int tailBg = attr::background(cells[cols - 1].attr);
        int tail = cols + 1;
        while (tail > 1 && isBlank(cells[tail - 2]) && attr::background(cells[tail - 2].attr) == tailBg) --tail;
        int last = 0;
        for (int c = tail; c <= cols; ++c) {
            if (!looksSame(cells[c - 1], shown[c - 1])) {
                if (first == 0) first = c;
                last = c;
            }
        }
        if (first != 0 && last - first + 1 <= kEraseLineEndBytes) first = 0;
    }
    int runs = drawRuns(out, cells, shown, row, first != 0 ? first - 1 : cols);
    if (first != 0) {
        // Straight after a run, the erase adds no intermediate state to hide.
        if (cursorCol_ != first || cursorRow_ != row) ++runs;
        // The last cell's attribute, though the one before it would send the
        // same bytes: the erase comes only when the cells from `first` to the
        // last that changed outnumber the erase's bytes, so both are blanks
        // of the tail's one background, and a blank's text colour, all they
        // could differ in, is never sent nor compared.
        eraseLineEnd(out, shown, row, first, cells[cols - 1].attr);
    }
    return runs;
}

// Draws the frame from a given start: plain differences, the rows moved by
// `shift` first (up when positive), or an erased screen first. `scroll` is
// how far the window scrolled since the last frame: after a scroll every row
// needs a look, unless the start moved the rows by just that much, when only
// the rows brought in and the rows the window changed do. Returns the runs
// it took.
int Renderer::paint(std::string& out, const TextWindow& window, Start start, int shift, int scroll) {
    int runs = 0;
    int forcedFrom = viewRows_ + 1;  // rows from here on are looked at whatever their marks say
    if (start == Start::Shift) {
        // Moving rows shows no half-drawn state, so it is not a run to hide.
        shiftRows(out, window, shift);
        // Every row is looked at after the move, though no frame could tell
        // this from starting at row 2: without a scroll, rows are moved only
        // when every row's mark says it changed, so each row is drawn anyway;
        // after a scroll the only move tried is the scroll itself, and the
        // line below narrows the rows to those brought in.
        forcedFrom = 1;
        if (shift > 0 && shift == scroll) forcedFrom = viewRows_ - shift + 1;
    } else if (start == Start::Erase || scroll > 0) {
        if (start == Start::Erase) {
            eraseScreen(out, commonBackground(window));
            ++runs;
        }
        forcedFrom = 1;
    }
    for (int row = 1; row <= viewRows_; ++row) {
        if (row >= forcedFrom || window.rowStamp(row + offRow_) > seenStamp_) runs += drawRow(out, window, row);
    }
    return runs;
}

// After startOver (a resize or a hand-back): margins, colours and what the
// screen shows are all unknown, so the frame starts from an erased screen.
int Renderer::repaint(std::string& out, const TextWindow& window) {
    shown_.assign(static_cast<std::size_t>(viewCols_) * static_cast<std::size_t>(viewRows_), Shown{});
    known_ = true;
    out += esc::kResetMargins;
    cursorCol_ = 1;
    cursorRow_ = 1;
    return paint(out, window, Start::Erase, 0, 0);
}

// How many view rows of the window look as the terminal shows them once its
// rows are moved up by `shift` (down when negative).
int Renderer::rowsMatching(const TextWindow& window, int shift) {
    int matches = 0;
    for (int row = std::max(1, 1 - shift); row <= std::min(viewRows_, viewRows_ - shift); ++row) {
        const Cell* cells = windowRow(window, row);
        const Shown* shown = shownRow(row + shift);
        int col = 0;
        while (col < viewCols_ && looksSame(cells[col], shown[col])) ++col;
        matches += col == viewCols_;
    }
    return matches;
}

bool Renderer::everyRowChanged(const TextWindow& window) const {
    for (int row = 1; row <= viewRows_; ++row) {
        if (window.rowStamp(row + offRow_) <= seenStamp_) return false;
    }
    return true;
}

// Only starts that could pay are tried: moving rows where more of them would
// then match than match as they are, erasing where most do not.
Renderer::Starts Renderer::startsWorthTrying(const TextWindow& window, int scroll) {
    Starts starts;
    int bestMatches = 0;
    if (scroll > 0 && scroll < viewRows_) {
        starts.shifts[starts.count++] = scroll;
        bestMatches = rowsMatching(window, scroll);
    } else if (scroll == 0) {
        const int unmoved = rowsMatching(window, 0);
        bestMatches = unmoved;
        for (int shift : kShiftsTried) {
            // Moved by |shift|, at most the other rows can match.
            if (viewRows_ - std::abs(shift) <= unmoved) continue;
            const int matches = rowsMatching(window, shift);
            if (matches > unmoved) starts.shifts[starts.count++] = shift;
            bestMatches = std::max(bestMatches, matches);
        }
    }
    starts.erase = backgroundErase_ && viewCols_ == lastCol_ && viewRows_ == terminalRows(window) &&
                   2 * bestMatches < viewRows_;
    return starts;
}

// The bytes of a frame that is not a repaint: rows the window did not change
// are left alone unless every row changed, when moving rows or erasing the
// screen first may pay; the cheapest start, the cursor's last move counted,
// wins. Returns the runs it took.
int Renderer::drawChanges(std::string& out, const TextWindow& window) {
    const std::uint64_t moved = window.scrolled() - seenScrolled_;
    const int scroll = moved < static_cast<std::uint64_t>(viewRows_) ? static_cast<int>(moved) : viewRows_;
    if (scroll == 0 && !everyRowChanged(window)) return paint(out, window, Start::Diff, 0, 0);
    const Starts starts = startsWorthTrying(window, scroll);
    if (starts.count == 0 && !starts.erase) return paint(out, window, Start::Diff, 0, scroll);

    // Each start is drawn on a copy; the cheapest, the final cursor motion
    // counted, becomes what the terminal shows. A trial copies the whole
    // renderer, the cells it believes shown included, so that it draws
    // exactly as the real frame would and needs nothing undone: the copy
    // costs about what drawing a whole screen does, and is made only when
    // every row changed or the window scrolled, once for each start tried.
    const int cursorCol = window.col() - offCol_;
    const int cursorRow = window.row() - offRow_;
    const auto cost = [&](const Renderer& r, const std::string& bytes) {
        std::string last;
        esc::appendMove(last, r.cursorCol_, r.cursorRow_, cursorCol, cursorRow);
        return bytes.size() + last.size();
    };
    Renderer best = *this;
    int runs = best.paint(out, window, Start::Diff, 0, scroll);
    std::size_t bestCost = cost(best, out);
    const auto consider = [&](Start start, int shift) {
        Renderer trial = *this;
        std::string bytes;
        const int trialRuns = trial.paint(bytes, window, start, shift, scroll);
        if (cost(trial, bytes) < bestCost) {
            bestCost = cost(trial, bytes);
            best = std::move(trial);
            out = std::move(bytes);
            runs = trialRuns;
        }
    };
    for (std::size_t i = 0; i < starts.count; ++i) consider(Start::Shift, starts.shifts[i]);
    if (starts.erase) consider(Start::Erase, 0);
    *this = std::move(best);
    return runs;
}

std::string Renderer::frame(const TextWindow& window) {
    const bool sameView = placeView(window);
    const bool repainting = !known_ || !sameView || window.changeStamp() < seenStamp_ || window.scrolled() < seenScrolled_;
    std::string body;
    const int runs = repainting ? repaint(body, window) : drawChanges(body, window);
    moveTo(body, window.col() - offCol_, window.row() - offRow_);
    seenStamp_ = window.changeStamp();
    seenScrolled_ = window.scrolled();
    if (!repainting && runs <= 1) return body;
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
