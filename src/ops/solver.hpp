#pragma once
// Gaussian elimination of the linear system held in rows 1..n: coefficients in
// columns 1..n, right-hand sides in column n+1. Works in place: the matrix is
// left in its eliminated form, with the right-hand sides reduced by the back
// substitution.

#include <array>

#include "matrix/matrix.hpp"

namespace quadrelo {

enum class SolveOutcome { Unique, Infinite, NoSolution, Empty /* n == 0 */ };

struct SolveResult {
    SolveOutcome outcome = SolveOutcome::Empty;
    std::array<double, 100> X{};  // X[k-1] is the root of variable k; valid only for Unique
};

// Each lower row J with a non-zero element below the pivot becomes
// DIVIDE * row J + pivot row, DIVIDE = -pivot / that element. A zero pivot is
// replaced by the first lower row with a non-zero element in its column; a
// column without one is passed over, as in any row-echelon reduction. When
// every column has its pivot, the roots come from back substitution; otherwise
// an all-zero coefficient row with a non-zero right-hand side means no
// solution, and its absence infinitely many. All zero tests are exact.
// Infinities and NaN take part as IEEE arithmetic gives (NaN counts as non-zero).
SolveResult solveSystem(MATRIX& a, int n);

}  // namespace quadrelo
