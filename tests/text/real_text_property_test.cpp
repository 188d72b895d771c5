// The real-number texts checked against a slow reference that works on the
// complete decimal expansion of each double (mantissa * 5^k or mantissa * 2^k
// in base 10^9) and builds every text digit by digit from the rules, with
// plain strings. It shares no code with the formatter.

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

#include "text/decimal_digits.hpp"
#include "text/real_text.hpp"

namespace quadrelo {
namespace {

// Nine decimal digits per limb, so limbs printed zero-padded to width 9 spell out the decimal
// expansion directly.
constexpr std::uint64_t kBase = 1000000000;  // base of the reference's big numbers

using Big = std::vector<std::uint64_t>;  // little-endian limbs below kBase

// With limb and m below 10^9, limb * m + carry stays under 10^18 + 10^9, inside 64 bits. Any
// leftover carry adds limbs at the top.
Big timesSmall(const Big& a, std::uint64_t m) {  // m < kBase
    Big r;
    std::uint64_t carry = 0;
    for (std::uint64_t limb : a) {
        const std::uint64_t cur = limb * m + carry;
        r.push_back(cur % kBase);
        carry = cur / kBase;
    }
    while (carry != 0) {
        r.push_back(carry % kBase);
        carry /= kBase;
    }
    return r;
}

// a * m for m < 2^53, as a * (high * 10^9 + low).
Big timesMantissa(const Big& a, std::uint64_t m) {
    // Splitting m below 2^53 at 10^9 keeps high under about 9.01 * 10^6. Each accumulator thus
    // holds one product below 10^18 plus one below 10^16, inside 64 bits. Dropping the zero limbs
    // at the top leaves n.back() as the most significant nonzero limb.
    const std::uint64_t high = m / kBase;
    const std::uint64_t low = m % kBase;
    std::vector<std::uint64_t> acc(a.size() + 2, 0);
    for (std::size_t i = 0; i < a.size(); ++i) {
        acc[i] += a[i] * low;
        acc[i + 1] += a[i] * high;
    }
    Big r;
    std::uint64_t carry = 0;
    for (std::uint64_t v : acc) {
        const std::uint64_t cur = v + carry;
        r.push_back(cur % kBase);
        carry = cur / kBase;
    }
    while (!r.empty() && r.back() == 0) r.pop_back();
    return r;
}

// Each base's table is filled on its first call and reused afterwards, so count only matters then.
// 972 powers of two and 1075 of five cover every exponent a finite double has, from -1074 to 971.
const std::vector<Big>& powerTable(std::uint64_t base, int count) {
    static std::vector<Big> fives;
    static std::vector<Big> twos;
    std::vector<Big>& table = base == 5 ? fives : twos;
    if (table.empty()) {
        table.push_back(Big{1});
        for (int i = 1; i < count; ++i) table.push_back(timesSmall(table.back(), base));
    }
    return table;
}

// The exact |v| as its first digits and whether anything nonzero follows:
// |v| = 0.leading[tail] * 10^exponent.
struct Expansion {
    std::string leading;  // at least 30 digits, first one nonzero
    bool nonzeroTail = false;
    int exponent = 0;
};

Expansion expand(double v) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(v);
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const std::uint64_t mantissa = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
    // A normal value gets the implicit 2^52 bit and exponent biased - 1075; a subnormal keeps its
    // bare fraction at 2^-1074. For 1.0, mantissa 2^52 and exp2 -52 give n = 2^52 * 5^52 = 10^52.
    // That has 53 digits, so the exponent is 53 - 52 = 1 and leading is a 1 followed by zeros.
    const int exp2 = biased == 0 ? -1074 : biased - 1075;
    // |v| = mantissa * 2^exp2 = (mantissa * 5^-exp2) * 10^exp2 when exp2 < 0.
    const Big n = exp2 >= 0 ? timesMantissa(powerTable(2, 972)[static_cast<std::size_t>(exp2)], mantissa)
                            : timesMantissa(powerTable(5, 1075)[static_cast<std::size_t>(-exp2)], mantissa);
    // Only nonzero v reaches here, so the top limb, printed unpadded, starts with a nonzero digit.
    // Lower limbs follow as 9-digit groups until at least 30 digits are collected. Limbs below
    // index i only decide nonzeroTail.
    std::string digits = std::to_string(n.back());
    std::size_t i = n.size() - 1;
    char group[16];
    while (i > 0 && digits.size() < 30) {
        --i;
        std::snprintf(group, sizeof group, "%09llu", static_cast<unsigned long long>(n[i]));
        digits += group;
    }
    // The digit count of all of n, adding 9 for each limb not printed.
    int totalDigits = static_cast<int>(digits.size() + 9 * i);
    Expansion e;
    e.leading = digits;
    for (std::size_t j = 0; j < i; ++j) e.nonzeroTail = e.nonzeroTail || n[j] != 0;
    // Zeros appended to a short n leave 0.leading * 10^exponent unchanged.
    e.leading.resize(std::max<std::size_t>(digits.size(), 30), '0');
    e.exponent = totalDigits + (exp2 < 0 ? exp2 : 0);
    return e;
}

// Adds one to a digit string; false when it carried out of the first digit.
bool increment(std::string& s) {
    // Walks from the last digit, turning 9s into 0s until one digit can be raised, so "199"
    // becomes "200". An all-9 string becomes all 0s and returns false.
    for (std::size_t i = s.size(); i-- > 0;) {
        if (s[i] != '9') {
            ++s[i];
            return true;
        }
        s[i] = '0';
    }
    return false;
}

// The value is 0.S * 10^P: 1.0 has S starting with 1 and P = 1, and zero has an empty S with P =
// 1.
struct Reference {
    std::string s;  // S
    int p = 1;      // P
};

// Rounds the exact expansion to 17 significant digits, to nearest with ties to even.
Reference referenceDigits(double v) {
    if (v == 0) return {"", 1};
    const Expansion e = expand(v);
    Reference r{e.leading.substr(0, 17), e.exponent};
    const std::string rest = e.leading.substr(17);
    bool up = false;
    // rest[0] is the 18th digit. A 5 rounds up unless every later digit, including the unprinted
    // tail, is zero and the 17th digit is even.
    if (rest[0] > '5') {
        up = true;
    } else if (rest[0] == '5') {
        const bool exactTie = rest.find_first_not_of('0', 1) == std::string::npos && !e.nonzeroTail;
        up = !exactTie || (r.s[16] - '0') % 2 == 1;
    }
    if (up) {
        // A carry out of all 17 digits, as from 17 nines, gives "1" with P one higher. A
        // rounded-up S loses its trailing zeros, while an S not rounded up keeps all 17 leading
        // digits.
        if (!increment(r.s)) {
            r.s = "1";
            ++r.p;
        } else {
            r.s.erase(r.s.find_last_not_of('0') + 1);
        }
    }
    return r;
}

// The second rounding, to the first m digits.
Reference referenceRound(Reference r, int m) {
    const int len = static_cast<int>(r.s.size());
    // S is kept when it has at most m digits and emptied when m is below 0. For m = 0 the first
    // digit alone decides: S "6" with P 1 becomes "1" with P 2.
    if (m >= len) return r;
    if (m < 0) {
        r.s.clear();
        return r;
    }
    const std::string t = r.s.substr(static_cast<std::size_t>(m));
    bool up = t[0] >= '5';
    // A dropped tail of at least four digits also rounds up when it is a 4, then only 9s, then an
    // 8 or 9, then any last digit. With m = 2, "12499985" leaves t = "499985", middle "999" and
    // second-last '8', giving "13".
    if (t.size() >= 4 && t[0] == '4') {
        const std::string middle = t.substr(1, t.size() - 3);
        const char secondLast = t[t.size() - 2];
        up = middle.find_first_not_of('9') == std::string::npos &&
             (secondLast == '8' || secondLast == '9');
    }
    r.s.resize(static_cast<std::size_t>(m));
    if (up && !increment(r.s)) {
        r.s = "1";
        ++r.p;
    }
    return r;
}

std::string padded(std::string text, int width) {
    // Right-aligns text within width; text already as long or longer is left whole.
    if (static_cast<int>(text.size()) < width) {
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    }
    return text;
}

std::string nonFinite(double v) { return std::isnan(v) ? "Nan" : v > 0 ? "+Inf" : "-Inf"; }

std::string referenceExponential(const Reference& exact, bool negative, int mantissaDigits,
                                 int width) {
    // The mantissa is rounded, zero-filled to mantissaDigits, and put after a '-' or space sign
    // column. A point follows its first digit when there is more than one. The exponent is P - 1
    // with a sign and at least three digits, so 1.0 at 17 digits gives " 1.0000000000000000E+000".
    const Reference r = referenceRound(exact, mantissaDigits);
    std::string m = r.s;
    m.resize(static_cast<std::size_t>(mantissaDigits), '0');
    std::string text(1, negative ? '-' : ' ');
    text += m[0];
    if (mantissaDigits > 1) text += "." + m.substr(1);
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "E%c%03d", r.p - 1 < 0 ? '-' : '+', std::abs(r.p - 1));
    return padded(text + exponent, width);
}

std::string referenceFixed(double v, const Reference& exact, int width, int decimals) {
    if (!std::isfinite(v)) return padded(nonFinite(v), width);
    const int k = std::min(decimals, 216);
    // Keeping P + k significant digits rounds at 10^-k. Digits are then written from the highest
    // power down to 10^-k, with a single "0" before the point for values below 1 and no point when
    // k is 0. For 0.05 with two decimals the rounded S is "5" and P is -1, so positions 0, -1, -2
    // read indexes -2, -1, 0 and give "0.05".
    const Reference r = referenceRound(exact, exact.p + k);
    // Digit of the power 10^position.
    auto digitAt = [&](int position) {
        const int index = r.p - 1 - position;
        return index >= 0 && index < static_cast<int>(r.s.size()) ? r.s[static_cast<std::size_t>(index)]
                                                                   : '0';
    };
    // The sign comes from signbit, so -0.0 gets a leading '-'.
    std::string text = std::signbit(v) ? "-" : "";
    for (int position = std::max(r.p - 1, 0); position >= -k; --position) {
        if (position == -1) text += '.';
        text += digitAt(position);
    }
    // Past 255 characters the text switches to exponential form with width - 7 mantissa digits,
    // held between 2 and 17. Width 8 therefore gives two digits.
    if (text.size() > 255) {
        return referenceExponential(exact, std::signbit(v), std::max(2, std::min(17, width - 7)), width);
    }
    return padded(text, width);
}

std::string referenceDefault(double v, const Reference& exact) {
    // Non-finite values are right-aligned in 24 columns; finite ones use 17 mantissa digits with
    // no padding.
    if (!std::isfinite(v)) return padded(nonFinite(v), 24);
    return referenceExponential(exact, std::signbit(v), 17, 0);
}

// ---------------------------------------------------------------------------

class RealTextProperty : public ::testing::Test {
protected:
    // A fixed seed draws the same values on every run, so a failure repeats.
    std::mt19937_64 random{20240611};
    long checked = 0;
    int failures = 0;

    int uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

    void check(double v) {
        ++checked;
        // The reference is built once per value and shared by every comparison. The big-integer
        // digit path is checked only on every fourth value, and non-finite values skip the digit
        // checks.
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
        // Only the first count characters of the digit buffer are compared, together with its
        // exponent against P.
        const std::string s(d.digits, static_cast<std::size_t>(d.count));
        if (s != exact.s || d.exponent != exact.p) {
            fail(v, which, s + " P=" + std::to_string(d.exponent), exact.s + " P=" + std::to_string(exact.p));
        }
    }

    void fail(double v, const std::string& what, const std::string& got, const std::string& want) {
        // After 20 failures the rest are still counted but no longer reported.
        if (++failures > 20) return;
        ADD_FAILURE() << what << " of " << std::hexfloat << v << std::defaultfloat << " ("
                      << std::bit_cast<std::uint64_t>(v) << ")\n  got:  \"" << got << "\"\n  want: \"" << want
                      << "\"";
    }

    // Checks v and ulps neighbours on each side, 2 * ulps + 1 values in all. Stepping up from the
    // largest double reaches infinity, and NaN's neighbours stay NaN.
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

    // Every 64-bit pattern is possible, so NaNs, infinities, zeros and subnormals all turn up.
    double randomBits() { return std::bit_cast<double>(random()); }

    double withExponentField(int low, int high) {
        const std::uint64_t fraction = random() & ((std::uint64_t{1} << 52) - 1);
        const std::uint64_t sign = random() & (std::uint64_t{1} << 63);
        // The biased exponent field is drawn from low..high, with random sign and fraction. A
        // field of 0 gives subnormals, or zero when the fraction is 0.
        return std::bit_cast<double>(sign | (static_cast<std::uint64_t>(uniform(low, high)) << 52) | fraction);
    }

    // A short decimal ending in 5 just past `decimals` places: a tie in the
    // decimal notation, stored a little above or below it.
    double decimalTie(int decimals) {
        std::string text = uniform(0, 1) != 0 ? "-" : "";
        text += std::to_string(uniform(0, 3) == 0 ? uniform(0, 9) : uniform(0, 999999));
        text += '.';
        for (int i = 0; i < decimals; ++i) text += static_cast<char>('0' + uniform(0, 9));
        // With decimals 2 this builds text such as "-123.455": a tie at two places that strtod
        // stores slightly above or below.
        text += '5';
        return std::strtod(text.c_str(), nullptr);
    }

    // A decimal with at most 17 significant digits at a random scale.
    double shortDecimal() {
        const int digits = uniform(1, 17);
        std::string text = uniform(0, 1) != 0 ? "-" : "";
        // The first digit is 1–9, so the count of significant digits is exact. Exponents down to
        // -340 reach past the subnormal range, where some draws underflow to zero.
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
        // Strings beyond the double range give zero or infinity from strtod, and those are checked
        // with their neighbours too.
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
    // Guards the sampling itself: the loops above must add up to at least a million checks.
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
    // five is 5^n, at most 5^22, below 2^52. For each d of 5^n - 1, 5^n and 5^n + 1, up to four
    // multiples m in [2^52, 2^53) are taken, each a full double mantissa. Every m * 2^e inside
    // [10^(16+n), 10^(17+n)) is then checked with one neighbour on each side.
    for (int n = 1; n <= 22; ++n) {
        five *= 5;
        const double low = std::pow(10.0, 16 + n);
        const double high = std::pow(10.0, 17 + n);
        for (const std::uint64_t d : {five - 1, five, five + 1}) {
            // Starts at the smallest multiple of d not below 2^52. For d = 5 that is 2^52 + 4,
            // since 2^52 leaves remainder 1.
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

}  // namespace
}  // namespace quadrelo
