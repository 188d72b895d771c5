#pragma once
// The numbered spiral: 1, 2, 3, ... laid clockwise from the top left corner
// over the active area, rows 1..n and columns 1..n+e.

#include "matrix/matrix.hpp"

namespace quadrelo {

// Cells outside the active area keep their values.
void fillSpiral(MATRIX& m, int n, int e);

}  // namespace quadrelo
