#include "screen/escapes.hpp"

#include <cstdlib>

namespace quadrelo::esc {

void appendNumber(std::string& out, std::uint64_t value) {
    char digits[20];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (n > 0) out.push_back(digits[--n]);
}

namespace {

// CSI n final, with n left out when it is 1 (the default of every motion);
// csiLength(n) bytes.
void appendCsi(std::string& out, int n, char final) {
    out += kCsi;
    if (n != 1) appendNumber(out, static_cast<unsigned>(n));
    out.push_back(final);
}

void appendAddress(std::string& out, int col, int row) {
    out += kCsi;
    if (row != 1 || col != 1) appendNumber(out, static_cast<unsigned>(row));
    if (col != 1) {
        out.push_back(';');
        appendNumber(out, static_cast<unsigned>(col));
    }
    out.push_back('H');
}

// Motion along one row, the cursor's place known.
void appendAlongRow(std::string& out, int from, int to) {
    std::string best;
    if (to > from) {
        appendCsi(best, to - from, 'C');
    } else {
        // Backspaces cost one byte each; CSI n D at least three.
        if (from - to <= 3) best.assign(static_cast<std::size_t>(from - to), '\b');
        else appendCsi(best, from - to, 'D');
    }
    std::string other;
    if (to == 1) {
        other = "\r";
    } else {
        appendCsi(other, to, 'G');
    }
    if (other.size() < best.size()) best = other;
    out += best;
}

}  // namespace

void appendMove(std::string& out, int fromCol, int fromRow, int toCol, int toRow) {
    if (fromCol <= 0 || fromRow <= 0) {
        appendAddress(out, toCol, toRow);
        return;
    }
    if (fromRow == toRow) {
        if (fromCol != toCol) appendAlongRow(out, fromCol, toCol);
        return;
    }
    std::string best;
    appendAddress(best, toCol, toRow);
    std::string other;
    if (toRow == fromRow + 1 && toCol == 1) {
        // A lone LF only from column 1: a terminal that turns LF into CR LF
        // then ends in the same place as one that does not.
        other = fromCol == 1 ? "\n" : "\r\n";
    } else if (toCol == fromCol) {
        appendCsi(other, std::abs(toRow - fromRow), toRow > fromRow ? 'B' : 'A');
        std::string vertical;
        vertical += kCsi;
        appendNumber(vertical, static_cast<unsigned>(toRow));
        vertical.push_back('d');
        if (vertical.size() < other.size()) other = vertical;
    }
    if (!other.empty() && other.size() < best.size()) best = other;
    out += best;
}

void appendColours(std::string& out, int fg, int bg) {
    if (fg < 0 && bg < 0) return;
    out += kCsi;
    if (fg >= 0) appendNumber(out, static_cast<unsigned>(fg));
    if (fg >= 0 && bg >= 0) out.push_back(';');
    if (bg >= 0) appendNumber(out, static_cast<unsigned>(bg));
    out.push_back('m');
}

void appendMargins(std::string& out, int top, int bottom) {
    out += kCsi;
    appendNumber(out, static_cast<unsigned>(top));
    out.push_back(';');
    appendNumber(out, static_cast<unsigned>(bottom));
    out.push_back('r');
}

void appendDeleteLines(std::string& out, int n) { appendCsi(out, n, 'M'); }

void appendInsertLines(std::string& out, int n) { appendCsi(out, n, 'L'); }

std::string title(std::string_view text) {
    std::string out = "\x1b]0;";
    for (char c : text) {
        // Control characters would end or corrupt the sequence.
        if (static_cast<unsigned char>(c) >= 32 && c != 127) out.push_back(c);
    }
    out.push_back('\a');
    return out;
}

}  // namespace quadrelo::esc
