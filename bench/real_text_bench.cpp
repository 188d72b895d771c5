// Writing a real number's text, ns per value, beside snprintf, fmt and
// std::to_chars (which has the digits of both forms but neither the width nor
// the three-digit exponent) on the same values in the same process. Each
// class holds 4096 distinct random values (seeded).

#include <benchmark/benchmark.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "numbers/real_text.hpp"
#include "side_by_side.hpp"
#include "support/real_samples.hpp"

#if defined(QUADRELO_HAVE_FMT)
#include <fmt/format.h>
#endif

namespace quadrelo {
namespace {

// This is the length of every value list and layout list below, and the count passed to
// reportSideBySide, so one index i picks a value and its layout together.
constexpr std::size_t kValues = 4096;

template <typename Make>
std::vector<double> makeValues(Make make) {
    // Every class starts from the same seed; they differ only in how each sample function turns
    // the draws into values.
    std::mt19937_64 rng(20261213);
    std::vector<double> v;
    for (std::size_t i = 0; i < kValues; ++i) v.push_back(make(rng));
    return v;
}

// Each class is a function static, made on first use and shared by every benchmark that asks for
// it; displayValues serves both the fixed and the default benchmarks.
const std::vector<double>& displayValues() {
    static const auto v = makeValues(samples::displayValue);
    return v;
}
const std::vector<double>& fixedValues() {
    static const auto v = makeValues(samples::fixedValue);
    return v;
}
const std::vector<double>& anyValues() {
    static const auto v = makeValues(samples::anyValue);
    return v;
}
const std::vector<double>& wholeValues() {
    static const auto v = makeValues(samples::wholeNumber);
    return v;
}

// Width and decimals per value: a constant, or random in 0..20.
struct Layout {
    int width;
    int decimals;
};
using Layouts = std::vector<Layout>;

Layouts sameLayout(int width, int decimals) { return Layouts(kValues, {width, decimals}); }

const Layouts& mixedLayouts() {
    static const Layouts l = [] {
        std::mt19937_64 rng(7);
        Layouts out;
        // A braced list is evaluated left to right, so each entry draws its width before its
        // decimals; rng() % 21 gives 0 to 20 for both.
        for (std::size_t i = 0; i < kValues; ++i) out.push_back({static_cast<int>(rng() % 21), static_cast<int>(rng() % 21)});
        return out;
    }();
    return l;
}

// A text's length and its last character: enough to depend on all of it.
std::uint64_t summary(const char* text, std::size_t length) {
    // For example, "    3.14" gives 8 plus 52 for '4', which is 60. Returning it keeps every
    // writer's output in use, so its call cannot be dropped.
    return length + static_cast<unsigned char>(text[length - 1]);
}

// Each contender's lambda owns its own buffer of this size, made once when the contender is built.
constexpr std::size_t kBuffer = 512;

std::vector<bench::Contender> fixedWriters(const std::vector<double>& values, const Layouts& layouts) {
    std::vector<bench::Contender> c;
    // The lambda is mutable because out changes, and clear() keeps out's storage, so
    // appendFixedText appends into space already reserved.
    c.push_back({"ours", [&values, &layouts, out = std::string(kBuffer, ' ')](std::size_t i) mutable {
                     out.clear();
                     appendFixedText(out, values[i], layouts[i].width, layouts[i].decimals);
                     return summary(out.data(), out.size());
                 }});
    c.push_back({"snprintf", [&values, &layouts, buffer = std::string(kBuffer, ' ')](std::size_t i) mutable {
                     // The two stars take the width and the decimals from the arguments; snprintf
                     // returns the text's length.
                     const int n = std::snprintf(buffer.data(), kBuffer, "%*.*f", layouts[i].width,
                                                 layouts[i].decimals, values[i]);
                     return summary(buffer.data(), static_cast<std::size_t>(n));
                 }});
#if defined(QUADRELO_HAVE_FMT)
    c.push_back({"fmt", [&values, &layouts, buffer = std::string(kBuffer, ' ')](std::size_t i) mutable {
                     // format_to writes through the raw pointer with no bound and returns where
                     // the text ends; the nested braces supply width and decimals.
                     char* end = fmt::format_to(buffer.data(), "{:{}.{}f}", values[i], layouts[i].width,
                                                layouts[i].decimals);
                     return summary(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
                 }});
#endif
    c.push_back({"to_chars", [&values, &layouts, buffer = std::string(kBuffer, ' ')](std::size_t i) mutable {
                     // to_chars gets the decimals but no width, so its text has no padding and can
                     // be shorter than the others'.
                     char* end = std::to_chars(buffer.data(), buffer.data() + kBuffer, values[i],
                                               std::chars_format::fixed, layouts[i].decimals)
                                     .ptr;
                     return summary(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
                 }});
    return c;
}

std::vector<bench::Contender> defaultWriters(const std::vector<double>& values) {
    std::vector<bench::Contender> c;
    c.push_back({"ours", [&values, out = std::string(64, ' ')](std::size_t i) mutable {
                     out.clear();
                     appendDefaultText(out, values[i]);
                     return summary(out.data(), out.size());
                 }});
    // The peers write 17 significant digits in scientific form, each into a 64-byte buffer.
    c.push_back({"snprintf", [&values, buffer = std::string(64, ' ')](std::size_t i) mutable {
                     const int n = std::snprintf(buffer.data(), 64, "%.16E", values[i]);
                     return summary(buffer.data(), static_cast<std::size_t>(n));
                 }});
#if defined(QUADRELO_HAVE_FMT)
    c.push_back({"fmt", [&values, buffer = std::string(64, ' ')](std::size_t i) mutable {
                     char* end = fmt::format_to(buffer.data(), "{:.16E}", values[i]);
                     return summary(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
                 }});
#endif
    c.push_back({"to_chars", [&values, buffer = std::string(64, ' ')](std::size_t i) mutable {
                     char* end = std::to_chars(buffer.data(), buffer.data() + 64, values[i],
                                               std::chars_format::scientific, 16)
                                     .ptr;
                     return summary(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
                 }});
    return c;
}

// Goals name only snprintf and fmt; to_chars is measured without one.
const std::vector<bench::Goal> kFixedGoals{{"snprintf", 6.0}, {"fmt", 3.0}};
const std::vector<bench::Goal> kDefaultGoals{{"snprintf", 8.0}, {"fmt", 4.0}};

// The matrix display's own call: width 8, two decimals.
void BM_FixedText_Display_w8_d2(benchmark::State& state) {
    // Because the layouts are static, they are built once however often the benchmark runs.
    static const Layouts layouts = sameLayout(8, 2);
    bench::reportSideBySide(state, fixedWriters(displayValues(), layouts), kValues, kFixedGoals);
}
BENCHMARK(BM_FixedText_Display_w8_d2)->Iterations(1);

void BM_FixedText_w8(benchmark::State& state) {
    // DenseRange(0, 3) supplies state.range(0), which picks a layout; argument 2, for instance,
    // gives width 8 and 5 decimals, in the order the ArgName lists.
    static const Layouts layouts[] = {sameLayout(8, 0), sameLayout(8, 2), sameLayout(8, 5), sameLayout(8, 20)};
    bench::reportSideBySide(state, fixedWriters(fixedValues(), layouts[state.range(0)]), kValues, kFixedGoals);
}
BENCHMARK(BM_FixedText_w8)->Iterations(1)->ArgName("d_0_2_5_20")->DenseRange(0, 3);

void BM_FixedText_MixedWidthsAndDecimals(benchmark::State& state) {
    // Here the width and the decimals change from one value to the next, each pair drawn at
    // random.
    bench::reportSideBySide(state, fixedWriters(fixedValues(), mixedLayouts()), kValues, kFixedGoals);
}
BENCHMARK(BM_FixedText_MixedWidthsAndDecimals)->Iterations(1);

void BM_DefaultText_EveryMagnitude(benchmark::State& state) {
    bench::reportSideBySide(state, defaultWriters(anyValues()), kValues, kDefaultGoals);
}
BENCHMARK(BM_DefaultText_EveryMagnitude)->Iterations(1);

void BM_DefaultText_WholeNumbers(benchmark::State& state) {
    bench::reportSideBySide(state, defaultWriters(wholeValues()), kValues, kDefaultGoals);
}
BENCHMARK(BM_DefaultText_WholeNumbers)->Iterations(1);

void BM_DefaultText_Display(benchmark::State& state) {
    // These are the display benchmark's values again, this time in the default form instead of
    // fixed.
    bench::reportSideBySide(state, defaultWriters(displayValues()), kValues, kDefaultGoals);
}
BENCHMARK(BM_DefaultText_Display)->Iterations(1);

}  // namespace
}  // namespace quadrelo
