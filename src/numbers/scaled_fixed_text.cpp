#include "numbers/scaled_fixed_text.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "numbers/digit_lanes.hpp"
#include "numbers/fixed_move.hpp"
#include "numbers/powers_of_ten.hpp"
#include "numbers/uint128.hpp"

namespace quadrelo {
namespace {

// y = |v| * 10^k is rounded once (10^k is exact up to 10^22), by at most
// 2^-53 of y. The 17 significant digits S stand within half a unit of their
// last place of |v|, and scaled by 10^k that is at most 0.5e-16 of y. So the
// scaled value of S lies within 1.62e-16 of y relative; the margin doubles
// that, enough to cover the rounding of the comparisons themselves.
constexpr double kMargin = 4e-16;

// Below 2^47 the margin stays below 0.06, and the integer part fits.
constexpr double kMaxScaled = 140737488355328.0;

// The digits of S past the kept ones, read as a fraction t, round up from
// 0.5, and from 0.5 - 2 * 10^(1 - n) when there are n >= 4 of them ("4 9...9
// [89] x"): never below 0.498. Only a fraction of y near those points is left
// to the digits; a small absolute gap keeps the decision clear of the
// rounding of the thresholds. Anywhere else y and the scaled value of S round
// to the same whole number, on whichever side of it the margin lets S fall:
// S just below the whole number n rounds up to n, S just above it down to n.
constexpr double kSurelyDown = 0.4979;
constexpr double kSurelyUp = 0.5001;

constexpr int kMaxScaledDecimals = 22;

// "00" to "99": two digits per division.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The digits of r, at least `count` of them (leading zeros made up), written
// backwards from `end`.
char* writeDigits(char* end, std::uint64_t& r, int count) {
    char* p = end;
    for (; count >= 2; count -= 2) {
        p -= 2;
        std::memcpy(p, kDigitPairs + 2 * (r % 100), 2);
        r /= 100;
    }
    if (count == 1) {
        *--p = static_cast<char>('0' + r % 10);
        r /= 10;
    }
    return p;
}

// The text of r with k decimals, written backwards from `end`: the last k
// digits of r after the point, at least one digit before it.
char* writeScaled(char* end, std::uint64_t r, int k) {
    char* p = end;
    if (k <= 2) {
        p = writeDigits(end, r, k);
    } else {
        // More decimals in sixteen digits at once, with zeros before them
        // (r has at most 16 digits).
        const int divisor = std::min(k, kMaxDivisorExponent);
        const std::uint64_t whole = dividedByPowerOfTen(r, divisor);
        const std::uint64_t decimals = r - whole * kPowersOfTen64[static_cast<std::size_t>(divisor)];
        if (k <= 8) {
            const std::uint64_t eight = eightDigits(static_cast<std::uint32_t>(decimals));
            std::memcpy(end - 8, &eight, 8);
        } else {
            std::memcpy(end - 24, &kEightZeros, 8);
            writeSixteen(decimals, end - 16);
        }
        p = end - k;
        r = whole;
    }
    if (k > 0) *--p = '.';
    if (r < 100) return writeDigits(p, r, r >= 10 ? 2 : 1);
    // Longer whole parts in sixteen digits at once, the leading zeros
    // left out of the text.
    const int length = decimalLength(r);
    writeSixteen(r, p - 16);
    return p - length;
}

// Past kMaxScaled the rounding of y itself leaves too wide a margin, and up
// to 10^16 the product is taken exactly instead: |v| = m * 2^e with m < 2^53,
// and 10^k = 5^k * 2^k with 5^k < 2^52, so m * 5^k fits 128 bits and
// y = m * 5^k * 2^(e + k). Then the scaled value of S stands within half a
// unit of y's 17th digit, at most 0.05, and only fractions within 1/16 of one
// half are left to the digits. Returns r, or 0 to leave the text to them (y
// is at least 2^47 here, so r is never 0).
constexpr std::uint64_t kMaxExactWhole = 9999999999999998;  // so that r stays below 10^16

std::uint64_t exactlyRounded(double v, int k) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(v);
    constexpr std::uint64_t kHidden = std::uint64_t{1} << 52;
    const std::uint64_t m = (bits & (kHidden - 1)) | kHidden;  // y >= 2^47 makes v normal
    const int t = static_cast<int>((bits >> 52) & 0x7ff) - 1075 + k;
    const Uint128 product = static_cast<Uint128>(m) * kPowersOfFive[static_cast<std::size_t>(k)];
    if (t >= 0) {
        // A whole number, of at least 53 bits times 2^t.
        if (t > 10 || (product << t) > kMaxExactWhole) return 0;
        return static_cast<std::uint64_t>(product << t);
    }
    const int shift = -t;  // below 59, as y >= 2^47 and m * 5^k < 2^105
    const Uint128 whole = product >> shift;
    if (whole > kMaxExactWhole) return 0;
    const Uint128 fraction = product & ((Uint128{1} << shift) - 1);
    const Uint128 half = Uint128{1} << (shift - 1);
    const Uint128 band = half >> 3;
    if (fraction + band >= half && fraction < half + band) return 0;
    return static_cast<std::uint64_t>(whole) + (fraction >= half ? 1 : 0);
}

}  // namespace

bool appendScaledFixedText(std::string& out, double v, int width, int k) {
    if (k > kMaxScaledDecimals) return false;
    const double x = std::fabs(v);
    const double y = x * kExactPowersOfTen[static_cast<std::size_t>(k)];
    std::uint64_t r = 0;
    if (y < kMaxScaled) {
        // Signed conversions: one instruction each, and y < 2^47 fits.
        const auto whole = static_cast<std::uint64_t>(static_cast<std::int64_t>(y));
        const double fraction = y - static_cast<double>(static_cast<std::int64_t>(whole));  // exact
        const double margin = y * kMargin;
        if (fraction >= kSurelyDown - margin && fraction < kSurelyUp + margin) return false;
        r = whole + (fraction >= 0.5 ? 1 : 0);
    } else {
        if (!(y < 1e16)) return false;  // also Inf and Nan
        r = exactlyRounded(v, k);
        if (r == 0) return false;
    }
    // The text with up to kMaxPad spaces before it, composed for one append.
    constexpr int kMaxPad = 24;
    constexpr int kMaxLength = 1 + 16 + 1 + kMaxScaledDecimals;  // r < 10^16
    constexpr std::size_t kMove = kMaxPad + kMaxLength + 1;
    char buffer[2 * kMove];  // the move reads on past the text's end
    char* const end = buffer + kMove;
    char* p = writeScaled(end, r, k);
    if (std::signbit(v)) *--p = '-';
    const int length = static_cast<int>(end - p);
    const int pad = width - length;
    if (pad > kMaxPad) out.append(static_cast<std::size_t>(pad - kMaxPad), ' ');
    std::memset(p - kMaxPad, ' ', kMaxPad);
    if (pad > 0) p -= pad < kMaxPad ? pad : kMaxPad;
    appendByFixedMove<kMove>(out, p, static_cast<std::size_t>(end - p));
    return true;
}

}  // namespace quadrelo
