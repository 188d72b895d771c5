#include "numbers/decimal_digits.hpp"

#include <array>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

#include "numbers/big_unsigned.hpp"
#include "numbers/digit_lanes.hpp"
#include "numbers/powers_of_ten.hpp"

namespace quadrelo {
namespace {

constexpr std::uint64_t kTen17 = 100000000000000000ULL;

// ---------------------------------------------------------------------------
// x = mantissa * 2^exp2 with the mantissa normalised to [2^52, 2^53).

struct Binary {
    std::uint64_t mantissa;
    int exp2;
    int trailingZeros;  // of the mantissa
};

Binary decompose(std::uint64_t bits) {
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const int biased = static_cast<int>(bits >> 52) & 0x7ff;
    const std::uint64_t mantissa = biased != 0 ? fraction | (std::uint64_t{1} << 52) : fraction;
    const int exp2 = biased != 0 ? biased - 1075 : -1074;
    const int shift = std::countl_zero(mantissa) - 11;
    return {mantissa << shift, exp2 - shift, std::countr_zero(mantissa) + shift};
}

// floor(e * log10(2)), exact for |e| <= 2620.
int floorLog10OfPowerOfTwo(int e) { return (e * 315653) >> 20; }

// y = x * 10^q split into its integer part and where its fraction lies.
enum class Fraction { zero, belowHalf, half, aboveHalf };

struct Scaled {
    std::uint64_t whole;
    Fraction fraction;
};

constexpr BigUnsigned powerOfFive(int n) {
    BigUnsigned power(1);
    for (int i = 0; i < n; ++i) power.multiplySmall(5);
    return power;
}
static_assert(powerOfFive(27).size == 1 && powerOfFive(27).limb[0] == kFiveTo27);

// Whether y is an integer, decided from the powers of two and five in x
// alone: y = odd * 2^t once 10^q's fives are accounted for, which needs
// 5^n | mantissa when q = -n < 0.
bool isInteger(const Binary& b, int q) {
    if (q >= 0) return b.trailingZeros + b.exp2 + q >= 0;
    const int n = -q;
    return n <= 22 && b.mantissa % kPowersOfFive[static_cast<std::size_t>(n)] == 0 && b.trailingZeros + b.exp2 - n >= 0;
}

// The fast path: the 128-bit power gives y exactly when it is exact itself
// (0 <= q <= 55), otherwise from below with an error above zero and under
// mantissa * 2^-shift (under 2^-66). Such an inexact y is never a tie: for
// q < 0, x >= 10^17 holds more factors of two than 2y = odd * 5^n * 2^n
// could; for q > 55, 2y would be at least 5^56. Nor is it an integer for
// q > 55. It answers only when the error cannot change the integer part or
// the side of one half; otherwise it reports false and leaves its integer
// part in `out` as the starting guess for the exact path.
bool scaleFast(const Binary& b, int q, Scaled& out) {
    const PowerOfTen& c = powerOfTen(q);
    const Uint128 low = static_cast<Uint128>(b.mantissa) * c.low;
    const Uint128 high = static_cast<Uint128>(b.mantissa) * c.high + (low >> 64);  // bits 64..
    // y = product * 2^-shift; y in [10^16, 10^18) and product in [2^179, 2^181)
    // put shift in [120, 127].
    const int shift = -(b.exp2 + c.exp2);
    const int highShift = shift - 64;
    assert(highShift > 0 && highShift < 64);
    const std::uint64_t whole = static_cast<std::uint64_t>(high >> highShift);
    const Uint128 fraction = ((high & ((Uint128{1} << highShift) - 1)) << 64) | static_cast<std::uint64_t>(low);
    const Uint128 one = Uint128{1} << shift;
    const Uint128 half = one >> 1;
    out.whole = whole;
    if (q >= 0 && q <= kLastExactPowerOfTen) {
        out.fraction = fraction == 0 ? Fraction::zero
            : fraction < half        ? Fraction::belowHalf
            : fraction == half       ? Fraction::half
                                     : Fraction::aboveHalf;
        return true;
    }
    const Uint128 error = b.mantissa;
    if (fraction + error > one) {
        // Within the error of the next integer, which y may be exactly.
        if (!isInteger(b, q)) return false;
        out = {whole + 1, Fraction::zero};
        return true;
    }
    if (fraction + error <= half) {
        out.fraction = Fraction::belowHalf;
        return true;
    }
    if (fraction >= half) {
        out.fraction = Fraction::aboveHalf;
        return true;
    }
    return false;
}

// The exact path: y = num / den as big integers; the guess is corrected until
// it is the floor, and the remainder places the fraction.
Scaled scaleExact(const Binary& b, int q, std::uint64_t guess) {
    BigUnsigned num(b.mantissa);
    BigUnsigned den(1);
    if (q >= 0) {
        multiplyByPowerOfFive(num, q);
    } else {
        multiplyByPowerOfFive(den, -q);
    }
    const int t = b.exp2 + q;  // the power of two left of 10^q = 5^q * 2^q
    if (t >= 0) {
        num.shiftLeft(t);
    } else {
        den.shiftLeft(-t);
    }
    BigUnsigned product = den;
    product.multiplySmall(guess);
    while (compare(product, num) > 0) {
        --guess;
        product.subtract(den);
    }
    BigUnsigned rem = num;
    rem.subtract(product);
    while (compare(rem, den) >= 0) {
        ++guess;
        rem.subtract(den);
    }
    if (rem.size == 0) return {guess, Fraction::zero};
    rem.shiftLeft(1);
    const int side = compare(rem, den);
    return {guess, side < 0 ? Fraction::belowHalf : side == 0 ? Fraction::half : Fraction::aboveHalf};
}

Scaled scale(const Binary& b, int q, bool bigIntegerOnly) {
    Scaled s{};
    if (scaleFast(b, q, s) && !bigIntegerOnly) return s;
    return scaleExact(b, q, s.whole);
}

// A value whose exact decimal expansion is short: x = digits / 10^decimals
// with digits below 10^17, so that S is those digits (zeros appended to 17)
// and nothing is rounded. Whole numbers below 10^17, what people type, and
// sums of a few powers of two are such values.
struct ShortDecimal {
    std::uint64_t digits;
    int decimals;  // 0..22
};

// x = odd * 2^t: an integer when t >= 0, else odd * 5^-t / 10^-t.
std::optional<ShortDecimal> shortForm(const Binary& b) {
    const std::uint64_t odd = b.mantissa >> b.trailingZeros;
    const int t = b.exp2 + b.trailingZeros;
    if (t >= 0) {
        if (static_cast<int>(std::bit_width(odd)) + t > 57) return std::nullopt;  // 10^17 < 2^57
        const std::uint64_t n = odd << t;
        if (n >= kTen17) return std::nullopt;
        return ShortDecimal{n, 0};
    }
    const int k = -t;
    if (k > 22) return std::nullopt;
    std::uint64_t n = 0;
    if (__builtin_mul_overflow(odd, kPowersOfFive[static_cast<std::size_t>(k)], &n) || n >= kTen17) return std::nullopt;
    return ShortDecimal{n, k};
}

SeventeenDigits significand(double v, bool bigIntegerOnly) {
    assert(std::isfinite(v));
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(v);
    if ((bits << 1) == 0) return {0, 1, false};
    const Binary b = decompose(bits);
    if (!bigIntegerOnly) {
        if (const auto exact = shortForm(b)) {
            const int length = decimalLength(exact->digits);
            return {exact->digits * kPowersOfTen64[static_cast<std::size_t>(17 - length)], length - exact->decimals,
                    false};
        }
    }
    // 2^(52+exp2) <= x, so this never exceeds P and falls short by at most one.
    int p = floorLog10OfPowerOfTwo(52 + b.exp2) + 1;
    Scaled s = scale(b, 17 - p, bigIntegerOnly);
    if (s.whole >= kTen17) {
        // y was scaled by one power of ten too many: y / 10 has the integer
        // part whole / 10 and the fraction (r + f) / 10, r = whole % 10, which
        // lies below, on or above one half as r + f does against 5.
        ++p;
        const std::uint64_t r = s.whole % 10;
        const bool exact = s.fraction == Fraction::zero;
        s.whole /= 10;
        s.fraction = r > 5 || (r == 5 && !exact) ? Fraction::aboveHalf
            : r == 5                             ? Fraction::half
            : r == 0 && exact                    ? Fraction::zero
                                                 : Fraction::belowHalf;
    }
    const bool up = s.fraction == Fraction::aboveHalf || (s.fraction == Fraction::half && (s.whole & 1) != 0);
    const std::uint64_t n = s.whole + (up ? 1 : 0);
    // A carry out of the first digit: 10^17 is "1" one decade up.
    if (n == kTen17) return {kTen17 / 10, p + 1, true};
    return {n, p, up};
}

// One named result, so it is built in the caller's storage.
DecimalDigits generate(double v, bool bigIntegerOnly) {
    const SeventeenDigits s = significand(v, bigIntegerOnly);
    DecimalDigits d;
    d.exponent = s.exponent;
    if (s.digits == 0) {
        d.count = 0;
        return d;
    }
    writeSeventeen(s.digits, d.digits);
    d.count = 17;
    if (s.roundedUp) {
        while (d.digits[d.count - 1] == '0') --d.count;
    }
    return d;
}

}  // namespace

DecimalDigits decimalDigits(double v) { return generate(v, false); }

DecimalDigits decimalDigitsByBigInteger(double v) { return generate(v, true); }

SeventeenDigits seventeenDigits(double v) { return significand(v, false); }

}  // namespace quadrelo
