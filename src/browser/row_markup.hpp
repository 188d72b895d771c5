#pragma once
// The page shows the text window as one line of text per row: runs of cells
// of one attribute become spans whose classes name the text and background
// colours ("f15 b0": palette index 15 on 0), so a user can select and copy
// what the screen shows. Pure: it decides what to show, the page shows it.

#include <cstdint>
#include <string>
#include <vector>

#include "screen/text_window.hpp"

namespace quadrelo {

// The markup of one row (from 1): its characters as the window's glyphs, with
// "&", "<" and ">" written as entities.
std::string rowMarkup(const TextWindow& window, int row);

// Which rows a page that shows the window must be sent so that it shows it
// again: those whose cells changed since it was last sent them. The window
// stamps every row it changes, and a stamp is never used twice, so a row
// whose stamp is the one the page was sent holds what the page shows, even
// after a scroll moved it.
class RowMarks {
public:
    // The rows to send now, and takes them as sent.
    std::vector<int> changed(const TextWindow& window);

private:
    std::vector<std::uint64_t> shown_;  // the stamp of each row as the page shows it; empty: nothing shown
};

}  // namespace quadrelo
