/*
 * Transposes in place by swapping each cell above the diagonal with its mirror.
 */
#include "ops/transpose.hpp"

#include <utility>

namespace quadrelo {

void transposeActive(MATRIX& m, int n, int e) {
    for (int i = 1; i <= n; ++i) {
        // Starting past the diagonal swaps each pair once; a second swap would undo it.
        for (int j = i + 1; j <= n + e; ++j) {
            std::swap(m(i, j), m(j, i));
        }
    }
}

}  // namespace quadrelo
