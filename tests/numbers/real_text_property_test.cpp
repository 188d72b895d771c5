// The real-number texts checked against the slow reference, which shares no
// code with the formatter.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "numbers/decimal_digits.hpp"
#include "numbers/real_text.hpp"
#include "support/slow_real_texts.hpp"

namespace quadrelo {
namespace {

using namespace slow_texts;

// ---------------------------------------------------------------------------

class RealTextProperty : public ::testing::Test {
protected:
    std::mt19937_64 random{20240611};
    long checked = 0;
    int failures = 0;

    int uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

    void check(double v) {
        ++checked;
        const Reference exact = std::isfinite(v) ? referenceDigits(v) : Reference{};
        if (std::isfinite(v)) {
            const DecimalDigits fast = decimalDigits(v);
            expectDigits(v, fast, exact, "decimalDigits");
            if (checked % 4 == 0) expectDigits(v, decimalDigitsByBigInteger(v), exact, "big integer");
        }
        // The display's width with the usual decimals, and any width (which sets
        // the exponential fallback's mantissa length) with any decimals.
        const int cases[][2] = {{8, 0}, {8, 2}, {8, 5}, {8, 20}, {uniform(0, 30), uniform(0, 255)}};
        for (const auto& [w, d] : cases) {
            const std::string got = fixedText(v, w, d);
            const std::string want = referenceFixed(v, exact, w, d);
            if (got != want) fail(v, "fixed w=" + std::to_string(w) + " d=" + std::to_string(d), got, want);
        }
        const std::string got = defaultText(v);
        const std::string want = referenceDefault(v, exact);
        if (got != want) fail(v, "default", got, want);
    }

    void expectDigits(double v, const DecimalDigits& d, const Reference& exact, const char* which) {
        const std::string s(d.digits, static_cast<std::size_t>(d.count));
        if (s != exact.s || d.exponent != exact.p) {
            fail(v, which, s + " P=" + std::to_string(d.exponent), exact.s + " P=" + std::to_string(exact.p));
        }
    }

    void fail(double v, const std::string& what, const std::string& got, const std::string& want) {
        if (++failures > 20) return;
        ADD_FAILURE() << what << " of " << std::hexfloat << v << std::defaultfloat << " ("
                      << std::bit_cast<std::uint64_t>(v) << ")\n  got:  \"" << got << "\"\n  want: \"" << want
                      << "\"";
    }

    void checkWithNeighbours(double v, int ulps) {
        double up = v;
        double down = v;
        check(v);
        for (int i = 0; i < ulps; ++i) {
            up = std::nextafter(up, std::numeric_limits<double>::infinity());
            down = std::nextafter(down, -std::numeric_limits<double>::infinity());
            check(up);
            check(down);
        }
    }

    double randomBits() { return std::bit_cast<double>(random()); }

    double withExponentField(int low, int high) {
        const std::uint64_t fraction = random() & ((std::uint64_t{1} << 52) - 1);
        const std::uint64_t sign = random() & (std::uint64_t{1} << 63);
        return std::bit_cast<double>(sign | (static_cast<std::uint64_t>(uniform(low, high)) << 52) | fraction);
    }

    // A short decimal ending in 5 just past `decimals` places: a tie in the
    // decimal notation, stored a little above or below it.
    double decimalTie(int decimals) {
        std::string text = uniform(0, 1) != 0 ? "-" : "";
        text += std::to_string(uniform(0, 3) == 0 ? uniform(0, 9) : uniform(0, 999999));
        text += '.';
        for (int i = 0; i < decimals; ++i) text += static_cast<char>('0' + uniform(0, 9));
        text += '5';
        return std::strtod(text.c_str(), nullptr);
    }

    // A decimal with at most 17 significant digits at a random scale.
    double shortDecimal() {
        const int digits = uniform(1, 17);
        std::string text = uniform(0, 1) != 0 ? "-" : "";
        for (int i = 0; i < digits; ++i) text += static_cast<char>('0' + uniform(i == 0 ? 1 : 0, 9));
        text += "e" + std::to_string(uniform(-340, 300));
        return std::strtod(text.c_str(), nullptr);
    }
};

TEST_F(RealTextProperty, AgreesWithExactReference) {
    for (int i = 0; i < 300000; ++i) check(randomBits());
    for (int d : {0, 2, 5, 20}) {
        for (int i = 0; i < 25000; ++i) checkWithNeighbours(decimalTie(d), 2);
    }
    for (int k = -325; k <= 309; ++k) {
        const std::string power = "1e" + std::to_string(k);
        checkWithNeighbours(std::strtod(power.c_str(), nullptr), 3);
        checkWithNeighbours(-std::strtod(("5e" + std::to_string(k)).c_str(), nullptr), 1);
    }
    for (int e = -1074; e <= 1023; ++e) checkWithNeighbours(std::ldexp(1.0, e), 1);
    for (int i = 0; i < 100000; ++i) check(shortDecimal());
    for (int i = 0; i < 50000; ++i) check(withExponentField(1950, 2046));  // beyond 1e280
    for (int i = 0; i < 50000; ++i) check(withExponentField(1, 120));      // below 1e-270
    for (int i = 0; i < 50000; ++i) check(withExponentField(0, 0));        // subnormals
    for (int i = -2000; i <= 2000; ++i) {                                   // matrix-like values
        check(i);
        check(i / 3.0);
        check(i / 7.0);
        check(i * 0.01);
        check(i * 1e-3);
    }
    const double specials[] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
                               std::numeric_limits<double>::denorm_min(), 0.0, -0.0,
                               std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN()};
    for (double v : specials) checkWithNeighbours(v, 2);
    EXPECT_GE(checked, 1000000);
    EXPECT_EQ(failures, 0);
}

// Above 10^17 the digits are taken from x / 10^n, and whether that quotient
// is an integer or a tie is decided by dividing the mantissa by 5^n from a
// table. Mantissas that are multiples of 5^n and of its neighbours 5^n - 1 and
// 5^n + 1, at every scale that divides by 10^n, catch a wrong entry.
TEST_F(RealTextProperty, AgreesAtMultiplesOfEveryPowerOfFive) {
    constexpr std::uint64_t kLow = std::uint64_t{1} << 52;
    std::uint64_t five = 1;
    for (int n = 1; n <= 22; ++n) {
        five *= 5;
        const double low = std::pow(10.0, 16 + n);
        const double high = std::pow(10.0, 17 + n);
        for (const std::uint64_t d : {five - 1, five, five + 1}) {
            for (std::uint64_t m = (kLow + d - 1) / d * d, count = 0; m < 2 * kLow && count < 4; m += d, ++count) {
                for (int e = 0; e < 140; ++e) {
                    const double x = std::ldexp(static_cast<double>(m), e);
                    if (x >= low && x < high) checkWithNeighbours(x, 1);
                }
            }
        }
    }
    EXPECT_EQ(failures, 0);
}

// Small scaled values v * 10^d are written from the product itself when its
// fraction is clear of the points where the significant digits' rounding
// turns: 0, the 0.498..0.5 of "4 9...9 [89]" and of 5, and 1. Values placed
// just either side of those points, at every decimal count the product
// serves, catch a margin that is too thin.
TEST_F(RealTextProperty, AgreesWhereTheScaledFractionNearsARoundingPoint) {
    const double points[] = {0.0, 0.4979, 0.498, 0.4985, 0.49999, 0.5, 0.5001, 0.9999, 1.0};
    for (int d = 0; d <= 23; ++d) {
        for (int i = 0; i < 1500; ++i) {
            const int magnitude = uniform(0, 15 - std::min(d, 15));
            const double whole = std::floor(std::ldexp(static_cast<double>(random() >> 11), -53) * std::pow(10.0, magnitude));
            const double scaled = whole + points[static_cast<std::size_t>(uniform(0, 8))] + (uniform(0, 2) - 1) * 1e-12;
            const double v = scaled / std::pow(10.0, d);
            checkWithNeighbours(uniform(0, 1) != 0 ? -v : v, 3);
            const std::string got = fixedText(v, 8, d);
            const std::string want = referenceFixed(v, referenceDigits(v), 8, d);
            if (got != want) fail(v, "fixed w=8 d=" + std::to_string(d), got, want);
        }
    }
    EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace quadrelo
