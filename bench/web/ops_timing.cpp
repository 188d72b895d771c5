// The product and the solver at size 100, timed without Google Benchmark so
// that the same program runs natively and as WebAssembly under Node.js: each
// figure the median of its rounds, in microseconds.
// Usage: quadrelo_ops_timing [ROUNDS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "matrix/extended.hpp"
#include "ops/solver.hpp"
#include "ops/sum_product.hpp"
#include "ops_inputs.hpp"

namespace {

using Clock = std::chrono::steady_clock;

template <class Work>
double medianMicroseconds(int rounds, Work work) {
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        const auto start = Clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + rounds / 2, times.end());
    return times[static_cast<std::size_t>(rounds / 2)];
}

}  // namespace

int main(int argc, char** argv) {
    using namespace quadrelo;
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    const auto system = bench::wellConditionedSystem();
    auto work = std::make_unique<MATRIX>();
    double check = 0;
    const double solve = medianMicroseconds(rounds, [&] {
        *work = *system;  // the solver eliminates in place
        const SolveResult result = solveSystem(*work, bench::kSize);
        check += result.X[0];
    });
    const auto a = bench::randomMatrix(3141);
    const auto b = bench::randomMatrix(3142);
    auto product = std::make_unique<MATRIX>();
    const double multiply = medianMicroseconds(rounds, [&] {
        multiplySquare(*a, *b, *product, bench::kSize);
        check += (*product)(1, 1);
    });
    std::printf("arithmetic %s\nsolve_system_100_us %.1f\nmultiply_square_100_us %.1f\ncheck %.17g\n",
                kHardwareExtended ? "x87" : "portable", solve, multiply, check);
    return 0;
}
