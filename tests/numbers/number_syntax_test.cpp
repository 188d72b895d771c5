#include "numbers/number_syntax.hpp"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <random>
#include <string>

#include "support/slow_real_reader.hpp"

namespace quadrelo {
namespace {

using std::nullopt;

// ---------------------------------------------------------------- integers

struct SignedCase {
    std::string token;
    std::optional<std::int32_t> expected;
};

const SignedCase kSignedCases[] = {
    {"42", 42}, {"-17", -17}, {"+5", 5}, {"007", 7}, {"000", 0}, {"0", 0}, {"-0", 0},
    {"$1F", 31}, {"x1f", 31}, {"X1F", 31}, {"0x1F", 31}, {"0X1F", 31}, {"-0x10", -16},
    {"%101", 5}, {"&17", 15}, {"-$10", -16}, {"+$10", 16},
    {"$FFFFFFFF", -1}, {"-$FFFFFFFF", 1}, {"$80000000", INT32_MIN}, {"-$80000000", INT32_MIN},
    {"$7FFFFFFF", INT32_MAX}, {"-$7FFFFFFF", -INT32_MAX}, {"-$0", 0},
    {"2147483647", INT32_MAX}, {"-2147483648", INT32_MIN},
    {"%11111111111111111111111111111111", -1}, {"&37777777777", -1},
    // Decimal values outside the signed range.
    {"2147483648", nullopt}, {"-2147483649", nullopt}, {"4294967295", nullopt},
    // Prefixed magnitudes above 32 bits.
    {"$100000000", nullopt}, {"-$100000000", nullopt}, {"%100000000000000000000000000000000", nullopt},
    {"&40000000000", nullopt},
    // Characters that are no digit of the base, or no digit at all.
    {"12abc", nullopt}, {"1.5", nullopt}, {"1e3", nullopt}, {"1A", nullopt}, {"%2", nullopt},
    {"&8", nullopt}, {"$G", nullopt}, {"1_000", nullopt}, {"$1g", nullopt}, {"5-", nullopt},
    // A sign or prefix with no digit after it.
    {"", nullopt}, {"-", nullopt}, {"+", nullopt}, {"$", nullopt}, {"x", nullopt}, {"0x", nullopt},
    {"%", nullopt}, {"&", nullopt}, {"-$", nullopt}, {"+0X", nullopt},
    // Prefixes and signs in the wrong place or doubled.
    {"00x10", nullopt}, {"0$1", nullopt}, {"--1", nullopt}, {"+-1", nullopt}, {"$-1", nullopt},
    {"$$1", nullopt}, {"x0x1", nullopt},
};

TEST(NumberSyntaxSigned, ReadsTypicalTokens) {
    for (const auto& c : kSignedCases) EXPECT_EQ(parseSignedToken(c.token), c.expected) << "token: " << c.token;
}

// Long runs of digits must neither overflow nor wrap back into range.
TEST(NumberSyntaxSigned, LongTokensNeitherWrapNorOverflow) {
    EXPECT_EQ(parseSignedToken(std::string(250, '0') + "1"), 1);
    EXPECT_EQ(parseSignedToken("-" + std::string(250, '0') + "2147483648"), INT32_MIN);
    EXPECT_EQ(parseSignedToken("$" + std::string(240, '0') + "FFFFFFFF"), -1);
    EXPECT_EQ(parseSignedToken(std::string(254, '9')), nullopt);
    EXPECT_EQ(parseSignedToken(std::string("$").append(253, 'F')), nullopt);
    // 2^64 + 5: a 64-bit accumulator that wrapped would read 5.
    EXPECT_EQ(parseSignedToken("18446744073709551621"), nullopt);
    EXPECT_EQ(parseSignedToken("$10000000000000005"), nullopt);
}

struct UnsignedCase {
    std::string token;
    std::optional<std::uint32_t> expected;
};

const UnsignedCase kUnsignedCases[] = {
    {"7", 7U}, {"+7", 7U}, {"$FF", 255U}, {"4294967295", 4294967295U}, {"300", 300U}, {"+$5", 5U},
    {"$FFFFFFFF", 4294967295U}, {"0", 0U}, {"000", 0U}, {"%1111", 15U}, {"&777", 511U}, {"0xAbC", 0xABCU},
    {"4294967296", nullopt}, {"$100000000", nullopt}, {"99999999999999999999999", nullopt},
    {"-0", nullopt}, {"-3", nullopt}, {"-$5", nullopt}, {"-$0", nullopt},
    {"", nullopt}, {"+", nullopt}, {"$", nullopt}, {"12abc", nullopt}, {"1A", nullopt}, {"&9", nullopt},
};

TEST(NumberSyntaxUnsigned, ReadsTypicalTokens) {
    for (const auto& c : kUnsignedCases) EXPECT_EQ(parseUnsignedToken(c.token), c.expected) << "token: " << c.token;
}

// ------------------------------------------------------------------- reals

std::string bitsText(std::optional<double> v) {
    if (!v) return "rejected";
    char buf[80];
    std::snprintf(buf, sizeof buf, "%.17g (bits %016" PRIx64 ")", *v, std::bit_cast<std::uint64_t>(*v));
    return buf;
}

// Same bits, so +0 differs from -0; any NaN matches any NaN.
bool sameReal(std::optional<double> a, std::optional<double> b) {
    if (!a || !b) return !a && !b;
    if (std::isnan(*a) || std::isnan(*b)) return std::isnan(*a) && std::isnan(*b);
    return std::bit_cast<std::uint64_t>(*a) == std::bit_cast<std::uint64_t>(*b);
}

void expectReal(const std::string& token, std::optional<double> expected) {
    const auto got = parseRealToken(token);
    EXPECT_TRUE(sameReal(got, expected)) << "token: " << token << "\n  got:      " << bitsText(got)
                                         << "\n  expected: " << bitsText(expected);
}

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

struct RealCase {
    std::string token;
    std::optional<double> expected;
};

const RealCase kRealCases[] = {
    {"3.25", 3.25}, {"-0.5", -0.5}, {".5", 0.5}, {"5.", 5.0}, {"1e3", 1000.0}, {"2.5E-2", 0.025},
    {"+1e+2", 100.0}, {"00012.5000", 12.5}, {"0.000123", 0.000123}, {"1e0005", 100000.0},
    {"1e+", 1.0}, {"1e-", 1.0}, {".", 0.0}, {"e5", 0.0}, {".e1", 0.0}, {"E+", 0.0}, {"0", 0.0},
    {"-0", -0.0}, {"-.", -0.0}, {"-e7", -0.0}, {"-0.000e-5", -0.0},
    {"inf", kInf}, {"+Inf", kInf}, {"-INF", -kInf}, {"nan", kNaN}, {"nAn", kNaN}, {"-nan", kNaN},
    {"1e5000", kInf}, {"-1e5000", -kInf}, {"1e-400", 0.0}, {"-1e-400", -0.0},
    {"0.1", 0.1}, {"123456789012345678", 123456789012345678.0}, {"1.7976931348623157e308", 1.7976931348623157e308},
    // Malformed numerals.
    {"1,5", nullopt}, {"1.2.3", nullopt}, {"1..5", nullopt}, {"1.5x", nullopt}, {"1e", nullopt},
    {"5e", nullopt}, {"1e5x", nullopt}, {"1ex", nullopt}, {"1e+-5", nullopt}, {"1e5.5", nullopt},
    {"1e5e5", nullopt}, {"E", nullopt}, {"e", nullopt}, {"+.e", nullopt}, {"-E", nullopt},
    {"", nullopt}, {"+", nullopt}, {"-", nullopt}, {"--1", nullopt}, {"+-1", nullopt},
    {"$10", nullopt}, {"0x10", nullopt}, {"abc", nullopt}, {"Infinity", nullopt}, {"inf5", nullopt},
    {"in", nullopt}, {"nanx", nullopt}, {"+-inf", nullopt}, {"1inf", nullopt},
};

TEST(NumberSyntaxReal, ReadsTypicalTokens) {
    for (const auto& c : kRealCases) expectReal(c.token, c.expected);
}

// Only 28 significant digits count. 9007199254740993 lies exactly halfway
// between 2^53 and 2^53 + 2; the dropped 29th digit must not push it upwards,
// as a correctly rounded reading of the whole token would.
TEST(NumberSyntaxReal, DigitsAfterTheTwentyEighthOnlyRoundTheTwentyEighth) {
    const double two53 = 9007199254740992.0;
    const double above = 9007199254740994.0;
    expectReal("9007199254740993.0000000000001", two53);
    expectReal("9007199254740993.000000000001", above);  // 28 digits: still counts
    expectReal("-9007199254740993.0000000000001", -two53);
    expectReal("9007199254740993.0000000000005", two53);           // tie, 28th digit even: down
    expectReal("9007199254740993.0000000000015", above);           // tie, 28th digit odd: up
    expectReal("9007199254740993.00000000000050000000001", above);  // above the tie: up
    expectReal("9007199254740992.9999999999995", two53);           // tie, odd: up to the midpoint
    // Leading zeros, also after the point, are no significant digits.
    // Leading zeros, also after the point, are no significant digits: the
    // 28th significant digit still counts behind them.
    expectReal("0000000000009007199254740993.000000000001", above);
    expectReal("0.000000000009007199254740993000000000001e27", above);
    expectReal("0.000000000009007199254740993000000000000100e27", two53);
    // A carry through 28 nines moves the point.
    expectReal("0.99999999999999999999999999995", 1.0);
    expectReal("99999999999999999999999999995e-29", 1.0);
    expectReal("9999999999999999999999999999.5e-28", 1.0);
}

// Where one multiplication decides (up to 2^53 times 10^22 either way), where
// a 128-bit power of ten does, and exact ties between two doubles, which go
// to the even one whatever the token's scale.
TEST(NumberSyntaxReal, ExactValuesAndTiesAtTheEdgesOfTheFixedWidthReading) {
    const RealCase cases[] = {
        {"9007199254740992", 9007199254740992.0},       // 2^53: one multiplication
        {"9007199254740993", 9007199254740992.0},       // 2^53 + 1, a tie: down to even
        {"9007199254740995", 9007199254740996.0},       // a tie: up to even
        {"18014398509481986", 18014398509481984.0},     // 2^54 + 2
        {"18014398509481990", 18014398509481992.0},     // 2^54 + 6
        {"922337203685477888e1", 9223372036854779904.0},  // ties with the point moved
        {"92233720368548096e2", 9223372036854808576.0},
        {"9223372036854912e3", 9223372036854910976.0},
        {"0.9223372036854912e19", 9223372036854910976.0},
        {"4503599627370497.5", 4503599627370497.5},     // exact below 2^53 with a fraction
        {"1e22", 1e22}, {"1e23", 1e23}, {"-1e-22", -1e-22}, {"1e-23", 1e-23},
        {"9007199254740991e22", 9007199254740991e22}, {"9007199254740993e-22", 9007199254740993e-22},
        {"9999999999999999999", 1e19},                   // 19 digits, the most a word holds
        {"18446744073709551615", 18446744073709551616.0},  // 20 digits: 2^64 - 1
        {"99999999999999999999", 1e20},
        {"12345678901234567890123e-3", 12345678901234567890.123},
        {"1e308", 1e308}, {"1e-308", 1e-308}, {"1e-323", 1e-323},
    };
    for (const auto& c : cases) expectReal(c.token, c.expected);
}

TEST(NumberSyntaxReal, ExponentsOfAnyLengthAreClamped) {
    expectReal("1e99999999999", kInf);
    expectReal("-1e99999999999", -kInf);
    expectReal("1e-99999999999", 0.0);
    expectReal("-1e-99999999999", -0.0);
    expectReal("0e999999999999", 0.0);
    expectReal("-0.000e999999999999999999999999999999", -0.0);
    expectReal("1e" + std::string(240, '9'), kInf);
    expectReal("1e-" + std::string(240, '9'), 0.0);
    // A 64-bit counter would wrap on these: 2^64 + 1 and 2^63.
    expectReal("1e18446744073709551617", kInf);
    expectReal("1e-9223372036854775808", 0.0);
    expectReal("1e4294967297", kInf);
    expectReal("1e" + std::string(200, '0') + "2", 100.0);
    // The point's position counts as much as the exponent.
    expectReal("0." + std::string(300, '0') + "1e301", 1.0);
    expectReal("1" + std::string(250, '0') + "e-250", 1.0);
    expectReal("1" + std::string(250, '0') + "e60", kInf);
    expectReal("0." + std::string(240, '0') + "1e-90", 0.0);
}

TEST(NumberSyntaxReal, MagnitudesAboveTheRangeBecomeSignedInfinity) {
    const double max = std::numeric_limits<double>::max();
    expectReal("1.7976931348623157e308", max);
    expectReal("1.7976931348623158e308", max);            // below max + half an ulp
    expectReal("1.797693134862315807e308", max);          // just below the midpoint
    expectReal("1.797693134862315808e308", kInf);         // just above it
    expectReal("-1.8e308", -kInf);
    expectReal("1e309", kInf);
    expectReal("1.18e4932", kInf);
    expectReal("1.19e4932", kInf);
    expectReal("-1e4933", -kInf);
    expectReal("1e100000", kInf);
}

TEST(NumberSyntaxReal, MagnitudesBelowTheRangeBecomeSubnormalsOrSignedZero) {
    const double tiniest = std::numeric_limits<double>::denorm_min();
    expectReal("2.2250738585072014e-308", std::numeric_limits<double>::min());
    expectReal("1e-310", 1e-310);
    expectReal("-1.23456789e-315", -1.23456789e-315);
    expectReal("4.9406564584124654e-324", tiniest);
    expectReal("3e-324", tiniest);
    expectReal("2.4703282292062328e-324", tiniest);   // just above half the tiniest
    expectReal("2.4703282292062327e-324", 0.0);       // just below it
    expectReal("-2.4703282292062327e-324", -0.0);
    expectReal("1e-330", 0.0);
    expectReal("-1e-330", -0.0);
    expectReal("7.4109846876186982e-324", 2 * tiniest);  // 1.5 ulp: rounds to even
}

// ------------------------------------------------ property check on reals

// Tokens built around the places where rounding is decided: random digit
// strings of every length, with leading zeros, near-ties of doubles printed
// to about 28 digits, and exponents that reach the subnormals and overflow.
class RealTokenMaker {
public:
    explicit RealTokenMaker(std::uint64_t seed) : rng_(seed) {}

    std::string next() {
        switch (pick(5)) {
            case 0: return randomNumeral();
            case 1: return nearTie();
            case 2: return mangled(randomNumeral());
            case 3: return nearTie() + randomDigits(pick(6));
            default: return randomNumeral(/*wideExponent=*/true);
        }
    }

private:
    unsigned pick(unsigned n) { return std::uniform_int_distribution<unsigned>(0, n - 1)(rng_); }

    std::string randomDigits(unsigned n) {
        std::string s;
        const bool zeroHeavy = pick(3) == 0;
        for (unsigned i = 0; i < n; ++i) s += static_cast<char>('0' + (zeroHeavy && pick(2) == 0 ? (pick(2) ? 0 : 9) : pick(10)));
        return s;
    }

    std::string sign() { return std::string(std::array<const char*, 3>{"", "+", "-"}[pick(3)]); }

    std::string randomNumeral(bool wideExponent = false) {
        std::string s = sign() + std::string(pick(3) == 0 ? pick(5) : 0, '0') + randomDigits(pick(32));
        if (pick(3) != 0) {
            s += '.';
            s.append(pick(3) == 0 ? pick(30) : 0, '0');
            s += randomDigits(pick(32));
        }
        if (pick(3) != 0) {
            const unsigned range = wideExponent ? 700 : 40;
            const int e = static_cast<int>(pick(2 * range + 1)) - static_cast<int>(range);
            s += pick(2) ? 'e' : 'E';
            if (e >= 0 && pick(2)) s += '+';
            s += std::to_string(e);
        }
        return s;
    }

    // The midpoint between a random double and its upper neighbour, exact in
    // long double, printed to 25..31 significant digits.
    std::string nearTie() {
        const std::uint64_t bits = std::uniform_int_distribution<std::uint64_t>(0, 0x7FEF'FFFF'FFFF'FFFFULL)(rng_);
        const double d = std::bit_cast<double>(bits);
        const long double mid = (static_cast<long double>(d) + std::nextafter(d, kInf)) / 2;
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.*Le", static_cast<int>(24 + pick(7)), mid);
        return sign() + buf;
    }

    std::string mangled(std::string s) {
        static const std::string kStray = ".eE+-x9,Nn$0";
        const auto at = s.empty() ? 0 : pick(static_cast<unsigned>(s.size()));
        if (pick(2) != 0 && !s.empty()) s.erase(at, 1);
        else s.insert(at, 1, kStray[pick(static_cast<unsigned>(kStray.size()))]);
        return s;
    }

    std::mt19937_64 rng_;
};

TEST(NumberSyntaxReal, AgreesWithExactSlowReading) {
    RealTokenMaker maker(20240611);
    const auto start = std::chrono::steady_clock::now();
    int checked = 0, accepted = 0, failures = 0;
    for (; checked < 120000 && failures < 10; ++checked) {
        const std::string token = maker.next();
        const auto fast = parseRealToken(token);
        const auto slow = slow_reader::slowReadReal(token);
        accepted += fast ? 1 : 0;
        if (!sameReal(fast, slow)) {
            ++failures;
            ADD_FAILURE() << "token: " << token << "\n  parsed: " << bitsText(fast) << "\n  exact:  " << bitsText(slow);
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    RecordProperty("tokens", checked);
    RecordProperty("accepted", accepted);
    RecordProperty("seconds", std::to_string(seconds));
    EXPECT_GT(accepted, checked / 2);  // the generator must mostly make readable tokens
}

// The slow reader is the reference above, so it gets its own spot checks.
TEST(NumberSyntaxSlowReader, ReadsKnownValues) {
    using slow_reader::slowReadReal;
    EXPECT_TRUE(sameReal(slowReadReal("0.1"), 0.1));
    EXPECT_TRUE(sameReal(slowReadReal("-2.5e-3"), -0.0025));
    EXPECT_TRUE(sameReal(slowReadReal("1.7976931348623157e308"), std::numeric_limits<double>::max()));
    EXPECT_TRUE(sameReal(slowReadReal("2e308"), kInf));
    EXPECT_TRUE(sameReal(slowReadReal("4.9406564584124654e-324"), std::numeric_limits<double>::denorm_min()));
    EXPECT_TRUE(sameReal(slowReadReal("9007199254740993"), 9007199254740992.0));
    EXPECT_TRUE(sameReal(slowReadReal("9007199254740995"), 9007199254740996.0));
    EXPECT_TRUE(sameReal(slowReadReal("9007199254740993.0000000000001"), 9007199254740992.0));
    EXPECT_TRUE(sameReal(slowReadReal("-.e"), nullopt));
    EXPECT_TRUE(sameReal(slowReadReal("-0"), -0.0));
}

}  // namespace
}  // namespace quadrelo
