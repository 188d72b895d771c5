// Arbitrary bits, width and decimals: the fixed text never grows past 255
// characters before its padding, the padding only ever reaches the width, the
// default text is always 24 characters and reads back to the same double, and
// the fast digits agree with the big-integer digits.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "numbers/decimal_digits.hpp"
#include "numbers/real_text.hpp"

namespace {

[[noreturn]] void fail(const char* what, double v, int width, int decimals, const std::string& text) {
    std::fprintf(stderr, "%s: bits %016llx width %d decimals %d text \"%s\"\n", what,
                 static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(v)), width, decimals,
                 text.c_str());
    std::abort();
}

// Padding is added only up to the width, so a text longer than the width is
// the bare text, which must fit in 255 characters. A fixed-point text (not the
// exponential fallback, not a non-finite word) has exactly min(decimals, 216)
// digits after its point and digits only around it.
void checkFixed(double v, int width, int decimals) {
    const std::string text = quadrelo::fixedText(v, width, decimals);
    if (static_cast<int>(text.size()) < width) fail("fixed text not padded", v, width, decimals, text);
    if (static_cast<int>(text.size()) > width && text.size() > 255) {
        fail("fixed text over 255 characters", v, width, decimals, text);
    }
    if (!std::isfinite(v) || text.find('E') != std::string::npos) return;
    std::size_t i = text.find_first_not_of(' ');
    if (i < text.size() && text[i] == '-') ++i;
    const std::size_t integerStart = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    if (i == integerStart) fail("fixed text without integer digits", v, width, decimals, text);
    const std::size_t k = static_cast<std::size_t>(std::min(decimals, 216));
    const std::size_t expectedEnd = k == 0 ? i : i + 1 + k;
    if (text.size() != expectedEnd || (k > 0 && text[i] != '.')) {
        fail("fixed text of the wrong shape", v, width, decimals, text);
    }
    for (std::size_t j = i + 1; j < text.size(); ++j) {
        if (text[j] < '0' || text[j] > '9') fail("fixed text of the wrong shape", v, width, decimals, text);
    }
}

void checkDefault(double v) {
    const std::string text = quadrelo::defaultText(v);
    if (text.size() != 24) fail("default text not 24 characters", v, 0, 0, text);
    if (!std::isfinite(v)) return;
    const double back = std::strtod(text.c_str(), nullptr);
    if (std::bit_cast<std::uint64_t>(back) != std::bit_cast<std::uint64_t>(v)) {
        fail("default text does not read back", v, 0, 0, text);
    }
}

void checkDigits(double v) {
    if (!std::isfinite(v)) return;
    const quadrelo::DecimalDigits fast = quadrelo::decimalDigits(v);
    const quadrelo::DecimalDigits slow = quadrelo::decimalDigitsByBigInteger(v);
    if (fast.count != slow.count || fast.exponent != slow.exponent ||
        std::memcmp(fast.digits, slow.digits, static_cast<std::size_t>(fast.count)) != 0) {
        fail("fast digits differ from big-integer digits", v, 0, 0, quadrelo::defaultText(v));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 10) return 0;
    std::uint64_t bits = 0;
    std::memcpy(&bits, data, 8);
    const double v = std::bit_cast<double>(bits);
    const int width = data[8];
    const int decimals = data[9];
    checkFixed(v, width, decimals);
    checkDefault(v);
    checkDigits(v);
    return 0;
}
