// Reading a real token, ns per token, beside strtod, std::from_chars and
// fast_float on the same tokens in the same process. Each class holds 4096
// distinct random tokens (seeded), stored one after the other, so that no
// branch predictor or cache learns them. The tokens have no "+" and start
// with a digit or "-", a form every peer reads.

#include <benchmark/benchmark.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "numbers/number_syntax.hpp"
#include "side_by_side.hpp"
#include "support/real_samples.hpp"

#if defined(QUADRELO_HAVE_FAST_FLOAT)
#include <fast_float/fast_float.h>
#endif

namespace quadrelo {
namespace {

constexpr std::size_t kTokens = 4096;

// Tokens in one block of text, each followed by a NUL for strtod.
class TokenClass {
public:
    template <typename Make>
    explicit TokenClass(Make make) {
        std::mt19937_64 rng(20261213);
        std::vector<std::size_t> starts;
        for (std::size_t i = 0; i < kTokens; ++i) {
            starts.push_back(text_.size());
            text_ += make(rng);
            lengths_.push_back(text_.size() - starts.back());
            text_ += '\0';
        }
        for (std::size_t i = 0; i < kTokens; ++i) tokens_.emplace_back(text_.data() + starts[i], lengths_[i]);
    }
    std::string_view operator[](std::size_t i) const { return tokens_[i]; }

private:
    std::string text_;
    std::vector<std::size_t> lengths_;
    std::vector<std::string_view> tokens_;
};

const TokenClass& typedClass() {
    static const TokenClass c(samples::typedToken);
    return c;
}
const TokenClass& seventeenClass() {
    static const TokenClass c(samples::seventeenDigitToken);
    return c;
}
const TokenClass& longClass() {
    static const TokenClass c([](std::mt19937_64& rng) { return samples::longToken(rng, 20, 28); });
    return c;
}
const TokenClass& overlongClass() {
    static const TokenClass c([](std::mt19937_64& rng) { return samples::longToken(rng, 29, 60); });
    return c;
}

std::uint64_t bits(double v) { return std::bit_cast<std::uint64_t>(v) & 0xff; }

std::vector<bench::Contender> readers(const TokenClass& tokens) {
    std::vector<bench::Contender> c;
    c.push_back({"ours", [&tokens](std::size_t i) { return bits(parseRealToken(tokens[i]).value_or(0)); }});
    c.push_back({"strtod", [&tokens](std::size_t i) { return bits(std::strtod(tokens[i].data(), nullptr)); }});
    c.push_back({"from_chars", [&tokens](std::size_t i) {
                     double v = 0;
                     std::from_chars(tokens[i].data(), tokens[i].data() + tokens[i].size(), v);
                     return bits(v);
                 }});
#if defined(QUADRELO_HAVE_FAST_FLOAT)
    c.push_back({"fast_float", [&tokens](std::size_t i) {
                     double v = 0;
                     fast_float::from_chars(tokens[i].data(), tokens[i].data() + tokens[i].size(), v);
                     return bits(v);
                 }});
#endif
    return c;
}

// At least twice as fast as strtod everywhere; on the two classes that decide
// almost every token by fixed-width arithmetic, within 1.3x of fast_float.
const std::vector<bench::Goal> kStrtodGoal{{"strtod", 2.0}};
const std::vector<bench::Goal> kFastGoals{{"strtod", 2.0}, {"fast_float", 1 / 1.3}};

void BM_ReadReal_Typed(benchmark::State& state) {
    bench::reportSideBySide(state, readers(typedClass()), kTokens, kFastGoals);
}
BENCHMARK(BM_ReadReal_Typed)->Iterations(1);

void BM_ReadReal_17Digits(benchmark::State& state) {
    bench::reportSideBySide(state, readers(seventeenClass()), kTokens, kFastGoals);
}
BENCHMARK(BM_ReadReal_17Digits)->Iterations(1);

void BM_ReadReal_20to28Digits(benchmark::State& state) {
    bench::reportSideBySide(state, readers(longClass()), kTokens, kStrtodGoal);
}
BENCHMARK(BM_ReadReal_20to28Digits)->Iterations(1);

// The peers take every digit into the value; ours rounds at the 28th first.
void BM_ReadReal_Over28Digits(benchmark::State& state) {
    bench::reportSideBySide(state, readers(overlongClass()), kTokens, kStrtodGoal);
}
BENCHMARK(BM_ReadReal_Over28Digits)->Iterations(1);

}  // namespace
}  // namespace quadrelo
