#include "browser/row_markup.hpp"

#include "screen/glyphs.hpp"

namespace quadrelo {
namespace {

void appendSpanStart(std::string& out, std::uint8_t attribute) {
    out += "<span class=\"f";
    out += std::to_string(attr::text(attribute));
    out += " b";
    out += std::to_string(attr::background(attribute));
    out += "\">";
}

void appendCharacter(std::string& out, std::uint8_t ch) {
    switch (ch) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += glyph(ch);
    }
}

}  // namespace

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

std::vector<int> RowMarks::changed(const TextWindow& window) {
    const auto rows = static_cast<std::size_t>(window.height());
    if (shown_.size() != rows) shown_.assign(rows, 0);  // no window stamps a row 0
    std::vector<int> rowsToSend;
    for (int row = 1; row <= window.height(); ++row) {
        std::uint64_t& shown = shown_[static_cast<std::size_t>(row - 1)];
        if (shown != window.rowStamp(row)) {
            shown = window.rowStamp(row);
            rowsToSend.push_back(row);
        }
    }
    return rowsToSend;
}

}  // namespace quadrelo
