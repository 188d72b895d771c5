#include "support/svg_screen.hpp"

#include <algorithm>
#include <array>

#include "screen/glyphs.hpp"
#include "screen/palette.hpp"

namespace quadrelo::testing {
namespace {

constexpr int kCellWidth = 9;
constexpr int kCellHeight = 18;
constexpr int kBaseline = 14;  // from the top of a cell
constexpr int kFontSize = 15;

// A palette colour as SVG writes it.
std::string paletteColour(int index) { return std::string(kPalette[static_cast<std::size_t>(index)]); }

// The terminal's own colours stand for a dark terminal's: light grey on black.
constexpr int kDefaultText = 7;
constexpr int kDefaultBackground = 0;

int textColour(const VtCell& cell) { return cell.defaultFg ? kDefaultText : attr::text(cell.attr); }
int backgroundColour(const VtCell& cell) { return cell.defaultBg ? kDefaultBackground : attr::background(cell.attr); }

std::string escaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '&': out += "&amp;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string rect(int col, int row, int cells, int colour) {
    return "<rect x=\"" + std::to_string((col - 1) * kCellWidth) + "\" y=\"" + std::to_string((row - 1) * kCellHeight) +
           "\" width=\"" + std::to_string(cells * kCellWidth) + "\" height=\"" + std::to_string(kCellHeight) +
           "\" fill=\"" + paletteColour(colour) + "\"/>\n";
}

// One rectangle for each run of cells with the same background, but black.
std::string backgrounds(const VtScreen& screen, int row) {
    std::string out;
    for (int col = 1; col <= screen.columns();) {
        const int colour = backgroundColour(screen.at(col, row));
        int end = col;
        while (end < screen.columns() && backgroundColour(screen.at(end + 1, row)) == colour) ++end;
        if (colour != 0) out += rect(col, row, end - col + 1, colour);
        col = end + 1;
    }
    return out;
}

bool blank(const VtCell& cell) { return glyph(cell.ch) == " "; }

// One text element for each run of characters in one text colour (blanks
// between them belong to the run whatever their colour), stretched to its
// cells so that every character stands in its own column.
std::string texts(const VtScreen& screen, int row) {
    std::string out;
    for (int col = 1; col <= screen.columns(); ++col) {
        if (blank(screen.at(col, row))) continue;
        const int colour = textColour(screen.at(col, row));
        int end = col;
        for (int next = col + 1; next <= screen.columns(); ++next) {
            const VtCell& cell = screen.at(next, row);
            if (blank(cell)) continue;
            if (textColour(cell) != colour) break;
            end = next;
        }
        std::string characters;
        for (int c = col; c <= end; ++c) characters += glyph(screen.at(c, row).ch);
        out += "<text x=\"" + std::to_string((col - 1) * kCellWidth) + "\" y=\"" +
               std::to_string((row - 1) * kCellHeight + kBaseline) + "\" textLength=\"" +
               std::to_string((end - col + 1) * kCellWidth) + "\" lengthAdjust=\"spacingAndGlyphs\" fill=\"" +
               paletteColour(colour) + "\">" + escaped(characters) + "</text>\n";
        col = end;
    }
    return out;
}

// An underline cursor in the terminal's own text colour.
std::string cursor(const VtScreen& screen) {
    if (!screen.cursorVisible()) return "";
    const int col = std::min(screen.col(), screen.columns());
    return "<rect x=\"" + std::to_string((col - 1) * kCellWidth) + "\" y=\"" +
           std::to_string(screen.row() * kCellHeight - 3) + "\" width=\"" + std::to_string(kCellWidth) +
           "\" height=\"2\" fill=\"" + paletteColour(kDefaultText) + "\"/>\n";
}

}  // namespace

std::string svgOf(const VtScreen& screen) {
    const std::string width = std::to_string(screen.columns() * kCellWidth);
    const std::string height = std::to_string(screen.rows() * kCellHeight);
    std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + width + "\" height=\"" + height +
                      "\" viewBox=\"0 0 " + width + " " + height + "\" font-family=\"DejaVu Sans Mono, Menlo, " +
                      "Consolas, monospace\" font-size=\"" + std::to_string(kFontSize) +
                      "\" xml:space=\"preserve\">\n";
    out += "<rect width=\"100%\" height=\"100%\" fill=\"" + paletteColour(kDefaultBackground) + "\"/>\n";
    for (int row = 1; row <= screen.rows(); ++row) out += backgrounds(screen, row);
    for (int row = 1; row <= screen.rows(); ++row) out += texts(screen, row);
    return out + cursor(screen) + "</svg>\n";
}

}  // namespace quadrelo::testing
