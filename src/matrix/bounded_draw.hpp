#pragma once
// Random whole numbers for the generator: a draw below a signed limit, and the
// fill of a matrix's active area with such draws.

#include <cstdint>
#include <random>

#include "matrix/matrix.hpp"

namespace quadrelo {

// floor(r * l' / 2^32) for the next 32-bit output r, where l' is l, or l + 1
// when l is negative. So 0..l-1 for l >= 1, 0 for l in {0, -1}, and l+1..-1
// (or 0 when r is 0) for l <= -2.
std::int32_t boundedDraw(std::mt19937& rng, std::int32_t l);

// One draw per element of rows 1..n, columns 1..n+e, in row-major order; each
// element becomes draw - offset. Cells outside that area keep their values.
void fillRandom(MATRIX& m, int n, int e, std::mt19937& rng, std::int32_t limit, std::int32_t offset);

}  // namespace quadrelo
