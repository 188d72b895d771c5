// Reads a number and lays a spiral with Quadrelo's libraries, and writes
// both as Quadrelo writes numbers.
#include <cstdio>
#include <memory>
#include <string>

#include "matrix/spiral.hpp"
#include "numbers/number_syntax.hpp"
#include "numbers/real_text.hpp"

int main() {
    const auto tenth = quadrelo::parseRealToken("0.1");
    if (!tenth) {
        std::puts("0.1 did not read");
        return 1;
    }
    std::printf("0.1 reads as%s\n", quadrelo::defaultText(*tenth).c_str());
    // The whole matrix is larger than a WebAssembly program's stack.
    const auto m = std::make_unique<quadrelo::MATRIX>();
    quadrelo::fillSpiral(*m, 3, 0);
    for (int r = 1; r <= 3; ++r) {
        std::string row;
        for (int c = 1; c <= 3; ++c) quadrelo::appendFixedText(row, (*m)(r, c), 3, 0);
        std::printf("spiral row %d:%s\n", r, row.c_str());
    }
    return 0;
}
