// Runs the differential check of the portable extended type against the x87
// unit: COUNT random cases per operation (10 million unless told), once with
// the compiler's 128-bit integers and once with 64-bit halves. Prints the
// cases and mismatches per operation and the first mismatches found; exits 1
// on any mismatch.
// Usage: extended_differential [COUNT [SEED]]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "differential/extended_cases.hpp"

namespace {

using namespace quadrelo;
using namespace quadrelo::differential;

template <class Soft>
long long runAll(const char* label, long long count, std::uint64_t seed) {
    long long total = 0;
    for (int i = 0; i < static_cast<int>(Op::Count); ++i) {
        const auto op = static_cast<Op>(i);
        CaseMaker maker(seed + static_cast<std::uint64_t>(i));
        long long bad = 0;
        HardCases hard;
        const auto start = std::chrono::steady_clock::now();
        for (long long n = 0; n < count; ++n) {
            const CaseMaker::Case k = maker.next(op);
            hard.count(op, k);
            const std::string m = mismatch<Soft>(op, k);
            if (!m.empty() && ++bad <= 5) std::printf("  %s\n", m.c_str());
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%-8s %-14s %10lld cases %6lld mismatches %7.2f s | second rounding %lld, subnormal %lld, "
                    "overflow %lld, zero %lld, inf/NaN %lld, >= 2^63 %lld\n",
                    label, opName(op), count, bad, seconds, hard.secondRounding, hard.subnormal, hard.overflow,
                    hard.zero, hard.nonFinite, hard.above2to63);
        total += bad;
    }
    return total;
}

}  // namespace

int main(int argc, char** argv) {
    const long long count = argc > 1 ? std::atoll(argv[1]) : 10'000'000;
    const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 20261212;
    long long bad = 0;
#if defined(QUADRELO_HAS_NATIVE_INT128)
    bad += runAll<BasicSoftExtended<wide::Native>>("int128", count, seed);
#endif
    bad += runAll<BasicSoftExtended<wide::Halves>>("halves", count, seed);
    std::printf("%s\n", bad == 0 ? "differential: no mismatch" : "differential: MISMATCHES");
    return bad == 0 ? 0 : 1;
}
