#include "ops/sum_product.hpp"

#include <memory>

#include "matrix/extended.hpp"

namespace quadrelo {

void addActive(const MATRIX& a, const MATRIX& b, MATRIX& out, int n, int e) {
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n + e; ++j) {
            out(i, j) = static_cast<double>(ext(a(i, j)) + ext(b(i, j)));
        }
    }
}

namespace {

// Needs out distinct from a and b: it overwrites out(I,J) while row I of a and
// column J of b are still to be read.
void multiplyInto(const MATRIX& a, const MATRIX& b, MATRIX& out, int n) {
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            double sum = 0.0;  // stored as binary64 after every step
            for (int k = 1; k <= n; ++k) {
                sum = static_cast<double>(ext(sum) + ext(a(i, k)) * ext(b(k, j)));
            }
            out(i, j) = sum;
        }
    }
}

}  // namespace

void multiplySquare(const MATRIX& a, const MATRIX& b, MATRIX& out, int n) {
    if (&out != &a && &out != &b) {
        multiplyInto(a, b, out, n);
        return;
    }
    // A matrix is too large for the stack of every caller; the copy keeps the
    // cells outside the square as out held them.
    auto result = std::make_unique<MATRIX>(out);
    multiplyInto(a, b, *result, n);
    out = *result;
}

}  // namespace quadrelo
