#pragma once
// Multiplication of the active area by a coefficient, each product rounded to
// a whole number.

#include "matrix/matrix.hpp"

namespace quadrelo {

// k * v formed with a 64-bit significand (never first rounded to binary64),
// rounded to the nearest integer with ties to even, held as a signed 64-bit
// integer and stored as binary64; a zero result is always +0. A product with no
// such integer (infinite, NaN, or beyond the signed 64-bit range, where it is
// whole already) is kept as the product rounded to binary64.
double scaledElement(double k, double v);

// scaledElement over rows 1..n, columns 1..n+e.
void scaleActive(MATRIX& m, int n, int e, double k);

}  // namespace quadrelo
