#pragma once
// The operands of the product and the solver at the largest size, the same
// for every benchmark that times them.

#include <memory>
#include <random>

#include "matrix/matrix.hpp"

namespace quadrelo::bench {

inline constexpr int kSize = 100;

// The solver scales each lower row by -pivot / (element below it); a dominant
// diagonal with a strong first subdiagonal keeps those factors near 2, so the
// full-size system neither overflows nor loses its solution.
inline std::unique_ptr<MATRIX> wellConditionedSystem() {
    auto m = std::make_unique<MATRIX>();
    std::mt19937_64 rng(2718);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::uniform_real_distribution<double> small(-0.005, 0.005);
    for (int r = 1; r <= kSize; ++r) {
        for (int c = 1; c <= kSize; ++c) {
            (*m)(r, c) = r == c ? 4.0 + unit(rng) : c == r - 1 ? 2.0 + unit(rng) : small(rng);
        }
        (*m)(r, kSize + 1) = 10.0 * (unit(rng) - 0.5);
    }
    return m;
}

// Every cell (the whole store) a random real from -1000 to 1000.
inline std::unique_ptr<MATRIX> randomMatrix(std::uint64_t seed) {
    auto m = std::make_unique<MATRIX>();
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> dist(-1000.0, 1000.0);
    for (double& v : m->cell) v = dist(rng);
    return m;
}

}  // namespace quadrelo::bench
