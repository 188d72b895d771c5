#pragma once
// Mirroring the matrix across its main diagonal.

#include "matrix/matrix.hpp"

namespace quadrelo {

// For each row I in 1..n and column J in I+1..n+e, exchanges M(I,J) and
// M(J,I). With e = 1 the right-hand sides in column n+1 trade places with row
// n+1 (outside the active area), so a second call brings them back.
void transposeActive(MATRIX& m, int n, int e);

}  // namespace quadrelo
