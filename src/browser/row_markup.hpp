#pragma once
// The page shows the text window as one line of text per row: runs of cells
// of one attribute become spans whose classes name the text and background
// colours ("f15 b0": palette index 15 on 0), so a user can select and copy
// what the screen shows; the page's style rules for those classes are
// written here too, from the palette, and handed to the page when a run
// starts. Pure: it decides what to show, the page shows it.

#include <cstdint>
#include <string>
#include <vector>

#include "screen/text_window.hpp"

namespace quadrelo {

// The markup of one row (from 1): its characters as the window's glyphs, with
// "&", "<" and ">" written as entities.
std::string rowMarkup(const TextWindow& window, int row);

// The style rules that colour the classes rowMarkup writes: each text class
// its palette colour, each background class its colour as `--back` (which
// the page paints beneath the row's text); and `--c0` to `--c15`, the
// palette itself, for the rest of the page.
std::string paletteStyle();

// Which rows a page that shows the window must be sent so that it shows it
// again: those whose cells differ from what the page was last sent. The
// window stamps every row it changes and a stamp is never used twice, so
// only a row with a new stamp can differ; such a row is compared cell by
// cell, since the menu clears the window and writes the same text again on
// each of its passes.
class RowMarks {
public:
    // The rows to send now, and takes them as sent.
    std::vector<int> changed(const TextWindow& window);

private:
    bool sameAsShown(const TextWindow& window, int row) const;

    int width_ = 0;
    std::vector<std::uint64_t> stamps_;  // of each row as the page shows it; empty: nothing shown
    std::vector<Cell> cells_;            // what the page shows, row after row
};

}  // namespace quadrelo
