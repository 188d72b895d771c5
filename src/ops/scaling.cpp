#include "ops/scaling.hpp"

#include <cstdint>

#include "matrix/extended.hpp"

namespace quadrelo {

namespace {

// Bounds of the signed 64-bit range, exact in binary64 and in the 64-bit significand.
constexpr double kInt64Low = -0x1p63;
constexpr double kInt64High = 0x1p63;  // excluded

}  // namespace

double scaledElement(double k, double v) {
    const EXTENDED product = ext(k) * ext(v);
    if (!isFinite(product)) {
        return static_cast<double>(product);  // infinities and NaN have no integer
    }
    const EXTENDED rounded = roundedToEven(product);
    if (rounded < ext(kInt64Low) || rounded >= ext(kInt64High)) {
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
