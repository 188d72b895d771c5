#include "ops/scaling.hpp"

#include <cmath>
#include <cstdint>

#include "matrix/extended.hpp"

namespace quadrelo {

namespace {

// Bounds of the signed 64-bit range, exact in the 64-bit significand.
constexpr EXTENDED kInt64Low = -9223372036854775808.0L;   // -2^63
constexpr EXTENDED kInt64High = 9223372036854775808.0L;   //  2^63 (excluded)

}  // namespace

double scaledElement(double k, double v) {
    const EXTENDED product = ext(k) * ext(v);
    if (!std::isfinite(product)) {
        return static_cast<double>(product);  // infinities and NaN have no integer
    }
    // nearbyint rounds in the current mode, which the program never changes
    // from to-nearest, ties to even.
    const EXTENDED rounded = std::nearbyint(product);
    if (rounded < kInt64Low || rounded >= kInt64High) {
        // Beyond the integer's range the product is whole already: keep it.
        return static_cast<double>(product);
    }
    // The integer's binary64 value; an integer zero is +0 whatever the sign of the product.
    return static_cast<double>(static_cast<std::int64_t>(rounded));
}

void scaleActive(MATRIX& m, int n, int e, double k) {
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n + e; ++j) {
            m(i, j) = scaledElement(k, m(i, j));
        }
    }
}

}  // namespace quadrelo
