// Cost of the two heaviest commands at the largest size: the solver and the product.

#include <benchmark/benchmark.h>

#include <memory>

#include "matrix/extended.hpp"
#include "matrix/matrix.hpp"
#include "ops/solver.hpp"
#include "ops/sum_product.hpp"
#include "ops_inputs.hpp"

namespace quadrelo {
namespace {

using bench::kSize;

// Which element arithmetic this build uses, shown beside each figure.
const char* arithmetic() { return kHardwareExtended ? "x87 long double" : "portable emulation"; }

void BM_SolveSystem100(benchmark::State& state) {
    const auto system = bench::wellConditionedSystem();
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
    const auto a = bench::randomMatrix(3141);
    const auto b = bench::randomMatrix(3142);
    auto out = std::make_unique<MATRIX>();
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
