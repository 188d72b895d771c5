#include "ops/solver.hpp"

#include <utility>

#include "matrix/extended.hpp"

namespace quadrelo {

namespace {

void swapRows(MATRIX& a, int n, int r1, int r2) {
    for (int k = 1; k <= n + 1; ++k) {
        std::swap(a(r1, k), a(r2, k));
    }
}

// Row j := DIVIDE * row j + row p, which clears column c of row j. The lower
// row is scaled, not the pivot row, so the pivot row never changes.
void eliminateRow(MATRIX& a, int n, int p, int j, int c) {
    const double divide = static_cast<double>(-ext(a(p, c)) / ext(a(j, c)));
    a(j, c) = 0.0;
    for (int k = c + 1; k <= n + 1; ++k) {
        a(j, k) = static_cast<double>(ext(divide) * ext(a(j, k)));
        a(j, k) = static_cast<double>(ext(a(p, k)) + ext(a(j, k)));
    }
}

// Makes a(p, c) a non-zero pivot, bringing up the first lower row that has a
// non-zero element in column c when a(p, c) is zero. False if there is none.
bool placePivot(MATRIX& a, int n, int p, int c) {
    if (a(p, c) != 0.0) {
        return true;
    }
    for (int r = p + 1; r <= n; ++r) {
        if (a(r, c) != 0.0) {
            swapRows(a, n, p, r);
            return true;
        }
    }
    return false;
}

// Reduces the system to row-echelon form and returns the number of pivot rows.
// When it is n, the pivots are the diagonal elements.
int eliminate(MATRIX& a, int n) {
    int p = 1;
    for (int c = 1; c <= n && p <= n; ++c) {
        if (!placePivot(a, n, p, c)) {
            continue;
        }
        for (int j = p + 1; j <= n; ++j) {
            if (a(j, c) != 0.0) {  // a zero there needs no elimination
                eliminateRow(a, n, p, j, c);
            }
        }
        ++p;
    }
    return p - 1;
}

// Rows below the last pivot row have only zero coefficients; any of them with a
// right-hand side other than zero (NaN included) is a contradiction.
SolveOutcome rankDeficientOutcome(const MATRIX& a, int n, int pivotRows) {
    for (int r = pivotRows + 1; r <= n; ++r) {
        if (a(r, n + 1) != 0.0) {
            return SolveOutcome::NoSolution;
        }
    }
    return SolveOutcome::Infinite;
}

// Roots from the last variable up; each row's right-hand side is reduced in
// place by the roots already found before its own root is taken.
void backSubstitute(MATRIX& a, int n, std::array<double, 100>& x) {
    auto root = [&x](int k) -> double& { return x[static_cast<std::size_t>(k - 1)]; };
    for (int i = n; i >= 1; --i) {
        for (int j = n; j >= i + 1; --j) {
            a(i, n + 1) = static_cast<double>(ext(a(i, n + 1)) - ext(root(j)) * ext(a(i, j)));
        }
        root(i) = static_cast<double>(ext(a(i, n + 1)) / ext(a(i, i)));
    }
}

}  // namespace

SolveResult solveSystem(MATRIX& a, int n) {
    SolveResult result;
    if (n <= 0) {
        return result;  // Empty
    }
    const int pivotRows = eliminate(a, n);
    if (pivotRows < n) {
        result.outcome = rankDeficientOutcome(a, n, pivotRows);
        return result;
    }
    backSubstitute(a, n, result.X);
    result.outcome = SolveOutcome::Unique;
    return result;
}

}  // namespace quadrelo
