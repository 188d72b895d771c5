#pragma once
// Element-wise sum and matrix product. Each step is evaluated with a 64-bit
// significand and stored as binary64; overflow gives infinities and
// infinity minus infinity a NaN, as IEEE arithmetic does.

#include "matrix/matrix.hpp"

namespace quadrelo {

// out(I,J) = a(I,J) + b(I,J) over rows 1..n, columns 1..n+e; the rest of out
// keeps its values. out may be a or b.
void addActive(const MATRIX& a, const MATRIX& b, MATRIX& out, int n, int e);

// The product of the n x n squares of a and b into the n x n square of out,
// each out(I,J) accumulated from 0 in increasing K and stored after every
// step. The rest of out, its extra column included, keeps its values. out may
// be a or b: the result is then the product of the operands as they were.
void multiplySquare(const MATRIX& a, const MATRIX& b, MATRIX& out, int n);

}  // namespace quadrelo
