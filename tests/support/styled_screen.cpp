/*
 * Turns a window row into its characters with colour marks inserted wherever the visible look
 * changes; styledRows repeats this over a range of rows.
 */
#include "support/styled_screen.hpp"

#include <array>
#include <optional>

namespace quadrelo::testing {
namespace {

constexpr std::array<const char*, 16> kColourNames = {
    "black", "blue",      "green",      "cyan",      "red",      "magenta",      "brown",  "lightgray",
    "darkgray", "lightblue", "lightgreen", "lightcyan", "lightred", "lightmagenta", "yellow", "white"};

using attr::background;

std::string mark(std::uint8_t a) {
    std::string text = "{";
    text += kColourNames[static_cast<std::size_t>(attr::text(a))];
    if (background(a) != 0) {
        text += '/';
        text += kColourNames[static_cast<std::size_t>(background(a))];
    }
    return text + "}";
}

}  // namespace

std::string styledRow(const TextWindow& window, int row) {
    std::string text;
    std::size_t kept = 0;  // length up to the last cell that shows something
    std::optional<std::uint8_t> shown;
    for (int col = 1; col <= window.width(); ++col) {
        const Cell cell = window.at(col, row);
        const bool blank = cell.ch == ' ';
        // Before any mark, shown is empty and counts as a black background, so leading blanks on
        // black need no mark.
        const int currentBackground = shown ? background(*shown) : 0;
        // A blank matches when only its background agrees, but a visible character needs the whole
        // attribute to agree.
        const bool sameLook = blank ? background(cell.attr) == currentBackground : shown == cell.attr;
        if (!sameLook) {
            text += mark(cell.attr);
            shown = cell.attr;
        }
        text += static_cast<char>(cell.ch);
        // kept stops after the last visible character or coloured blank, so trailing blanks on
        // black, and any mark just before them, are cut.
        if (!blank || background(cell.attr) != 0) kept = text.size();
    }
    text.resize(kept);
    return text;
}

std::vector<std::string> styledRows(const TextWindow& window, int first, int last) {
    std::vector<std::string> rows;
    for (int r = first; r <= last; ++r) rows.push_back(styledRow(window, r));
    return rows;
}

}  // namespace quadrelo::testing
