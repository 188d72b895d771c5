/*
 * Turns rows of the text window into HTML for the page, and tracks which rows need sending.
 * rowMarkup wraps each run of neighbouring cells that share one attribute in a span whose classes
 * name the text and background colours. paletteStyle emits the CSS that gives those classes their
 * palette colours. RowMarks keeps each row's last stamp and a copy of its cells, so
 * BrowserTerminal::present sends only rows that really changed.
 */
#include "browser/row_markup.hpp"

#include "screen/glyphs.hpp"
#include "screen/palette.hpp"

namespace quadrelo {
namespace {

// A class name is its letter and the colour's number. Appended rather than
// written as "f" + std::to_string(...): GCC 12 at -O3 takes that operator+
// for an overlapping copy and stops a build whose warnings are errors.
std::string colourClass(char letter, int colour) {
    std::string name(1, letter);
    name += std::to_string(colour);
    return name;
}
std::string textClass(int colour) { return colourClass('f', colour); }
std::string backgroundClass(int colour) { return colourClass('b', colour); }

void appendSpanStart(std::string& out, std::uint8_t attribute) {
    out += "<span class=\"";
    out += textClass(attr::text(attribute));
    out += ' ';
    out += backgroundClass(attr::background(attribute));
    out += "\">";
}

// These three are escaped so that window text is never read as markup; every other byte goes
// through its glyph.
void appendCharacter(std::string& out, std::uint8_t ch) {
    switch (ch) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += glyph(ch);
    }
}

}  // namespace

// For cell attributes A A B B A, the output is three spans: two cells, two cells, then one. col
// advances only in the inner loop, which always takes at least the first cell, because that cell
// matches its own attribute.
std::string rowMarkup(const TextWindow& window, int row) {
    std::string out;
    for (int col = 1; col <= window.width();) {
        const std::uint8_t attribute = window.at(col, row).attr;
        appendSpanStart(out, attribute);
        for (; col <= window.width() && window.at(col, row).attr == attribute; ++col) {
            appendCharacter(out, window.at(col, row).ch);
        }
        out += "</span>";
    }
    return out;
}

// For palette entry 3, this yields the variable --c3, ".f3 { color: var(--c3); }" and ".b3 {
// --back: var(--c3); }". The background class only sets --back.
std::string paletteStyle() {
    std::string variables = ":root {";
    std::string classes;
    for (int colour = 0; colour < static_cast<int>(kPalette.size()); ++colour) {
        const std::string variable = "--c" + std::to_string(colour);
        variables += ' ' + variable + ": " + std::string(kPalette[static_cast<std::size_t>(colour)]) + ';';
        classes += '.' + textClass(colour) + " { color: var(" + variable + "); } ";
        classes += '.' + backgroundClass(colour) + " { --back: var(" + variable + "); }\n";
    }
    return variables + " }\n" + classes;
}

std::vector<int> RowMarks::changed(const TextWindow& window) {
    // A change in width or height drops every stamp and the stored copy, so the next pass resends
    // all rows.
    if (width_ != window.width() || stamps_.size() != static_cast<std::size_t>(window.height())) {
        width_ = window.width();
        stamps_.assign(static_cast<std::size_t>(window.height()), 0);  // no window stamps a row 0
        cells_.assign(static_cast<std::size_t>(width_) * stamps_.size(), Cell{});
    }
    std::vector<int> rowsToSend;
    for (int row = 1; row <= window.height(); ++row) {
        std::uint64_t& shown = stamps_[static_cast<std::size_t>(row - 1)];
        // An unchanged stamp means the row was not touched since it was last sent.
        if (shown == window.rowStamp(row)) continue;
        const bool firstFrame = shown == 0;
        shown = window.rowStamp(row);
        // A row whose stamp moved but whose cells match what was sent is skipped. On the first
        // frame there is no real copy to compare with, so the row is always sent.
        if (!firstFrame && sameAsShown(window, row)) continue;
        auto cell = cells_.begin() + static_cast<std::ptrdiff_t>(row - 1) * width_;
        for (int col = 1; col <= width_; ++col, ++cell) *cell = window.at(col, row);
        rowsToSend.push_back(row);
    }
    return rowsToSend;
}

// Compares against the copy taken when the row was last sent, not against the previous frame.
bool RowMarks::sameAsShown(const TextWindow& window, int row) const {
    auto cell = cells_.begin() + static_cast<std::ptrdiff_t>(row - 1) * width_;
    for (int col = 1; col <= width_; ++col, ++cell) {
        if (!(*cell == window.at(col, row))) return false;
    }
    return true;
}

}  // namespace quadrelo
