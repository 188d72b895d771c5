// Cost of the two heaviest commands at the largest size: the solver and the product.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "matrix/extended.hpp"
#include "matrix/matrix.hpp"
#include "ops/solver.hpp"
#include "ops/sum_product.hpp"

namespace quadrelo {
namespace {

constexpr int kSize = 100;

// Which element arithmetic this build uses, shown beside each figure.
const char* arithmetic() { return kHardwareExtended ? "x87 long double" : "portable emulation"; }

// The solver scales each lower row by -pivot / (element below it); a dominant
// diagonal with a strong first subdiagonal keeps those factors near 2, so the
// full-size system neither overflows nor loses its solution.
std::unique_ptr<MATRIX> wellConditionedSystem() {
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

void BM_SolveSystem100(benchmark::State& state) {
    const auto system = wellConditionedSystem();
    auto work = std::make_unique<MATRIX>();
    for (auto _ : state) {
        state.PauseTiming();
        *work = *system;  // the solver eliminates in place
        state.ResumeTiming();
        SolveResult result = solveSystem(*work, kSize);
        benchmark::DoNotOptimize(result);
        benchmark::ClobberMemory();
    }
    state.SetLabel(arithmetic());
}
BENCHMARK(BM_SolveSystem100)->Unit(benchmark::kMicrosecond);

void BM_MultiplySquare100(benchmark::State& state) {
    auto a = std::make_unique<MATRIX>();
    auto b = std::make_unique<MATRIX>();
    auto out = std::make_unique<MATRIX>();
    std::mt19937_64 rng(3141);
    std::uniform_real_distribution<double> dist(-1000.0, 1000.0);
    for (double& v : a->cell) {
        v = dist(rng);
    }
    for (double& v : b->cell) {
        v = dist(rng);
    }
    for (auto _ : state) {
        multiplySquare(*a, *b, *out, kSize);
        benchmark::DoNotOptimize(out->cell.data());
        benchmark::ClobberMemory();
    }
    state.SetLabel(arithmetic());
}
BENCHMARK(BM_MultiplySquare100)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quadrelo
