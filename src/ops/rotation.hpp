#pragma once
// Quarter turns of the n x n square part, in place, ring by ring. The extra
// column and every cell outside the square stay where they are.

#include "matrix/matrix.hpp"

namespace quadrelo {

// New (r, c) is old (n+1-c, r): the first column, bottom to top, becomes the first row.
void rotateClockwise(MATRIX& m, int n);

// New (r, c) is old (c, n+1-r): the last column, top to bottom, becomes the first row.
void rotateCounterclockwise(MATRIX& m, int n);

}  // namespace quadrelo
