// Cost of one real-number text, ns per value (one value per iteration), beside
// the C library's nearest formats. The values are a mix like the display's:
// small integers of either sign, fractions such as k/3, products of those,
// and a few large magnitudes.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "text/real_text.hpp"

namespace quadrelo {
namespace {

const std::vector<double>& matrixValues() {
    static const std::vector<double> values = [] {
        std::mt19937_64 rng(31337);
        std::uniform_int_distribution<int> small(-99, 99);
        std::uniform_int_distribution<int> kind(0, 9);
        std::uniform_real_distribution<double> magnitude(1e5, 1e15);
        std::vector<double> v;
        for (int i = 0; i < 4096; ++i) {
            const int k = kind(rng);
            if (k < 4) {
                v.push_back(small(rng));
            } else if (k < 6) {
                v.push_back(small(rng) / 3.0);
            } else if (k < 7) {
                v.push_back(small(rng) / 7.0);
            } else if (k < 9) {
                v.push_back(small(rng) / 3.0 * (small(rng) / 7.0) * 11.0);
            } else {
                v.push_back((small(rng) < 0 ? -1 : 1) * magnitude(rng));
            }
        }
        return v;
    }();
    return values;
}

template <typename Format>
void perValue(benchmark::State& state, Format format) {
    const std::vector<double>& values = matrixValues();
    std::size_t i = 0;
    for (auto _ : state) {
        format(values[i]);
        i = (i + 1) & (values.size() - 1);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_FixedText_w8_d2(benchmark::State& state) {
    std::string out;
    out.reserve(300);
    perValue(state, [&](double v) {
        out.clear();
        appendFixedText(out, v, 8, 2);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    });
}
BENCHMARK(BM_FixedText_w8_d2);

void BM_Snprintf_8_2f(benchmark::State& state) {
    char buffer[400];
    perValue(state, [&](double v) {
        std::snprintf(buffer, sizeof buffer, "%8.2f", v);
        benchmark::DoNotOptimize(buffer);
        benchmark::ClobberMemory();
    });
}
BENCHMARK(BM_Snprintf_8_2f);

void BM_DefaultText(benchmark::State& state) {
    std::string out;
    out.reserve(64);
    perValue(state, [&](double v) {
        out.clear();
        appendDefaultText(out, v);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    });
}
BENCHMARK(BM_DefaultText);

void BM_Snprintf_16E(benchmark::State& state) {
    char buffer[64];
    perValue(state, [&](double v) {
        std::snprintf(buffer, sizeof buffer, "%.16E", v);
        benchmark::DoNotOptimize(buffer);
        benchmark::ClobberMemory();
    });
}
BENCHMARK(BM_Snprintf_16E);

// The returning form, as a caller without a buffer of its own would use it.
void BM_FixedTextReturned_w8_d2(benchmark::State& state) {
    perValue(state, [&](double v) {
        std::string text = fixedText(v, 8, 2);
        benchmark::DoNotOptimize(text.data());
    });
}
BENCHMARK(BM_FixedTextReturned_w8_d2);

}  // namespace
}  // namespace quadrelo
