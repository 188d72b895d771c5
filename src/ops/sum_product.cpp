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

// out(i,j) for the columns j0..j0+W-1 at once. Each column keeps its own
// partial sum, stored as binary64 after every step exactly as a lone column
// would, so the blocking changes only the speed: the independent sums hide the
// latency of one long chain of extended-precision adds.
template <int W>
void multiplyColumns(const MATRIX& a, const MATRIX& b, MATRIX& out, int n, int i, int j0) {
    double sum[W] = {};
    for (int k = 1; k <= n; ++k) {
        const EXTENDED aik = ext(a(i, k));
        for (int w = 0; w < W; ++w) {
            sum[w] = static_cast<double>(ext(sum[w]) + aik * ext(b(k, j0 + w)));
        }
    }
    for (int w = 0; w < W; ++w) {
        out(i, j0 + w) = sum[w];
    }
}

// Needs out distinct from a and b: it overwrites out(I,J) while row I of a and
// column J of b are still to be read.
void multiplyInto(const MATRIX& a, const MATRIX& b, MATRIX& out, int n) {
    constexpr int kBlock = 8;
    for (int i = 1; i <= n; ++i) {
        int j = 1;
        for (; j + kBlock - 1 <= n; j += kBlock) {
            multiplyColumns<kBlock>(a, b, out, n, i, j);
        }
        for (; j <= n; ++j) {
            multiplyColumns<1>(a, b, out, n, i, j);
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
