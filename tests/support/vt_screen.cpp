#include "support/vt_screen.hpp"

#include <cstdlib>

#include "console/escapes.hpp"
#include "console/glyphs.hpp"

namespace quadrelo::testing {

namespace {

int paletteFromAnsi(int ansi) { return esc::ansiColour(ansi); }  // the swap is its own inverse

std::vector<int> numbers(std::string_view params) {
    std::vector<int> out;
    int value = 0;
    bool any = false;
    for (char c : params) {
        if (c == ';') {
            out.push_back(value);
            value = 0;
            any = false;
        } else if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
            any = true;
        }
    }
    if (any || !out.empty()) out.push_back(value);
    return out;
}

}  // namespace

VtScreen::VtScreen(int columns, int rows)
    : columns_(columns), rows_(rows), cells_(static_cast<std::size_t>(columns * rows), Cell{' ', 0x07}) {}

void VtScreen::print(std::uint8_t ch) {
    if (col_ > columns_) {  // a pending wrap: the renderer should never rely on it
        unexpected += "[wrap]";
        col_ = 1;
        if (row_ < rows_) ++row_;
    }
    cells_[static_cast<std::size_t>((row_ - 1) * columns_ + (col_ - 1))] = Cell{ch, attr_};
    ++col_;
}

void VtScreen::sgr(std::string_view params) {
    for (int p : numbers(params)) {
        if (p == 0) attr_ = 0x07;
        else if (p >= 30 && p <= 37) attr_ = static_cast<std::uint8_t>((attr_ & 0xF0) | paletteFromAnsi(p - 30));
        else if (p >= 90 && p <= 97) attr_ = static_cast<std::uint8_t>((attr_ & 0xF0) | (8 + paletteFromAnsi(p - 90)));
        else if (p >= 40 && p <= 47) attr_ = static_cast<std::uint8_t>((attr_ & 0x0F) | (paletteFromAnsi(p - 40) << 4));
        else if (p >= 100 && p <= 107) attr_ = static_cast<std::uint8_t>((attr_ & 0x0F) | 0x80 | (paletteFromAnsi(p - 100) << 4));
        else unexpected += "[sgr " + std::to_string(p) + "]";
    }
}

void VtScreen::csi(std::string_view params, char final) {
    if (!params.empty() && params[0] == '?') {
        if (params == "?2026") sync_ = final == 'h';
        else if (params == "?25") cursorVisible_ = final == 'h';
        else unexpected += "[mode " + std::string(params) + "]";
        return;
    }
    const auto n = numbers(params);
    switch (final) {
        case 'H':
            row_ = n.size() > 0 && n[0] > 0 ? n[0] : 1;
            col_ = n.size() > 1 && n[1] > 0 ? n[1] : 1;
            if (row_ > rows_ || col_ > columns_) unexpected += "[cursor outside]";
            break;
        case 'm': sgr(params); break;
        case 'J':
            for (auto& c : cells_) c = Cell{' ', attr_};
            break;
        case 't': break;  // title stack
        default: unexpected += std::string("[csi ") + final + "]";
    }
}

void VtScreen::feed(std::string_view bytes) {
    for (char byte : bytes) {
        pending_.push_back(byte);
        const auto& p = pending_;
        const auto first = static_cast<unsigned char>(p[0]);
        if (first == 0x1b) {
            if (p.size() < 2) continue;
            if (p[1] == '[') {
                const auto last = static_cast<unsigned char>(p.back());
                if (p.size() < 3 || last < 0x40 || last > 0x7e) continue;
                csi(std::string_view(p).substr(2, p.size() - 3), static_cast<char>(last));
            } else if (p[1] == ']') {
                if (p.back() != '\a') continue;
            } else {
                unexpected += "[esc]";
            }
        } else if (first < 0x80) {
            if (first < 32 || first == 127) unexpected += "[control " + std::to_string(first) + "]";
            else print(first);
        } else {
            const std::size_t need = first >= 0xE0 ? 3 : 2;
            if (p.size() < need) continue;
            int found = -1;
            for (int ch = 0; ch < 256; ++ch) {
                if (glyph(static_cast<std::uint8_t>(ch)) == p) { found = ch; break; }
            }
            if (found < 0) unexpected += "[glyph]";
            else print(static_cast<std::uint8_t>(found));
        }
        pending_.clear();
    }
}

bool VtScreen::shows(const TextWindow& window) const {
    for (int r = 1; r <= window.height() && r <= rows_; ++r) {
        for (int c = 1; c <= window.width() && c <= columns_; ++c) {
            const Cell& a = at(c, r);
            const Cell& b = window.at(c, r);
            if (glyph(a.ch) != glyph(b.ch)) return false;
            if (glyph(a.ch) == " " ? (a.attr & 0xF0) != (b.attr & 0xF0) : a.attr != b.attr) return false;
        }
    }
    return true;
}

}  // namespace quadrelo::testing
