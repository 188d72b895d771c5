#include "text/nearest_double.hpp"

#include <array>
#include <bit>
#include <cfloat>
#include <limits>

#include "text/big_unsigned.hpp"
#include "text/powers_of_ten.hpp"

namespace quadrelo {
namespace {

// 10^0 .. 10^22, every one a double exactly (5^22 is below 2^53).
constexpr std::array<double, 23> makeExactPowers() {
    std::array<double, 23> p{};
    double v = 1;
    for (double& entry : p) {
        entry = v;
        v *= 10;
    }
    return p;
}
constexpr auto kExactPowers = makeExactPowers();

constexpr std::uint64_t kTwoTo53 = std::uint64_t{1} << 53;

// With both w and 10^|q| exact doubles, one multiplication or division
// rounds the exact value once, which is all the reader asks for. That holds
// where double expressions are evaluated in binary64 itself (not in a wider
// format, as the x87 unit would).
std::optional<double> byOneOperation(std::uint64_t w, std::int64_t q) {
    if (FLT_EVAL_METHOD != 0 || w > kTwoTo53 || q < -22 || q > 22) return std::nullopt;
    const double d = static_cast<double>(w);
    return q >= 0 ? d * kExactPowers[static_cast<std::size_t>(q)] : d / kExactPowers[static_cast<std::size_t>(-q)];
}

// The product of the normalised w with the table's significand of 10^q: 192
// bits, p2 the highest word.
struct Product {
    std::uint64_t p2, p1, p0;
};

Product multiply(std::uint64_t m, const PowerOfTen& c) {
    const Uint128 low = static_cast<Uint128>(m) * c.low;
    const Uint128 high = static_cast<Uint128>(m) * c.high + (low >> 64);
    return {static_cast<std::uint64_t>(high >> 64), static_cast<std::uint64_t>(high), static_cast<std::uint64_t>(low)};
}

// The exact value is X = m * 10^q * 2^-lz = (P + err) * 2^f, with P the
// product above and 0 <= err < m < 2^64 (err = 0 when the power is exact).
// X is rounded at bit s of P: 53 bits for a normal result, the bits above
// 2^-1074 for a subnormal one. Those bits all lie in p2, so the error can
// only move them through a carry out of p1, which needs p1 all ones; it
// changes the rounding only if the bits of p2 below bit s then sit just
// under the halfway point or just under the next double. An inexact power
// also never gives a tie: its error is above zero.
std::optional<double> byPowerTable(std::uint64_t w, std::int64_t q) {
    const int lz = std::countl_zero(w);
    const PowerOfTen& c = powerOfTen(static_cast<int>(q));
    const Product p = multiply(w << lz, c);
    const int top = 190 + static_cast<int>(p.p2 >> 63);  // P's highest bit; m and c each have their top bit set
    const int f = c.exp2 - lz;
    const int e = top + f;  // 2^e <= X < 2^(e+1)
    if (e > 1023) return std::numeric_limits<double>::infinity();
    const bool normal = e >= -1022;
    const int s = normal ? top - 52 : -1074 - f;
    // X < 2^(192 + f): from s = 193 on that is below half the smallest
    // subnormal; at 192 it may be just above it, which the exact reader decides.
    if (s > 192) return 0.0;
    if (s == 192) return std::nullopt;
    const int shift = s - 128;            // 10..63
    const std::uint64_t mantissa = p.p2 >> shift;
    const std::uint64_t below = p.p2 & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    bool up = false;
    if (q >= 0 && q <= kLastExactPowerOfTen) {
        const bool tie = below == half && p.p1 == 0 && p.p0 == 0;
        up = tie ? (mantissa & 1) != 0 : below >= half;
    } else {
        const bool mayCarryAcross = p.p1 == ~std::uint64_t{0} && (below == half - 1 || below == 2 * half - 1);
        if (mayCarryAcross) return std::nullopt;
        up = below >= half;
    }
    const std::uint64_t rounded = mantissa + (up ? 1 : 0);
    // A carry out of the 53 bits, or out of the subnormal range, lands in the
    // exponent field as it should; past the largest double it makes infinity.
    const std::uint64_t bits =
        normal ? (static_cast<std::uint64_t>(e + 1023) << 52) + rounded - (std::uint64_t{1} << 52) : rounded;
    return std::bit_cast<double>(bits);
}

}  // namespace

std::optional<double> nearestDoubleFast(std::uint64_t w, std::int64_t q) {
    if (q > 308) return std::numeric_limits<double>::infinity();
    if (q < kMinPowerOfTen) return 0.0;
    if (const auto v = byOneOperation(w, q)) return v;
    return byPowerTable(w, q);
}

}  // namespace quadrelo
