#pragma once
// The double nearest to w * 10^q (ties to even), found with fixed-width
// arithmetic when that suffices to be sure of it. Defined here, inline, as
// the reader's hot path runs through it once per token.

#include <array>
#include <bit>
#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>

#include "numbers/big_unsigned.hpp"
#include "numbers/powers_of_ten.hpp"

namespace quadrelo {

namespace detail {
// The product P of the normalised w with the table's significand of 10^q:
// 192 bits, p2 the highest word. The low half of c adds less than 2^64 to
// the words below p2, so it is only taken in where a carry into p2 would
// matter or where the lower words must be known exactly.
struct Product {
    std::uint64_t p2, p1, p0;
    bool complete;
};

inline Product multiplyHigh(std::uint64_t m, const PowerOfTen& c) {
    const Uint128 high = static_cast<Uint128>(m) * c.high;
    Product p{static_cast<std::uint64_t>(high >> 64), static_cast<std::uint64_t>(high), 0, c.low == 0};
    return p;
}

inline void complete(Product& p, std::uint64_t m, const PowerOfTen& c) {
    if (p.complete) return;
    const Uint128 low = static_cast<Uint128>(m) * c.low;
    const Uint128 high = ((static_cast<Uint128>(p.p2) << 64) | p.p1) + (low >> 64);
    p = {static_cast<std::uint64_t>(high >> 64), static_cast<std::uint64_t>(high), static_cast<std::uint64_t>(low),
         true};
}

// The exact value is X = m * 10^q * 2^-lz = (P + err) * 2^f, with
// 0 <= err < m < 2^64 (err = 0 when the power is exact). X is rounded at bit
// s of P: 53 bits for a normal result, the bits above 2^-1074 for a subnormal
// one. Those bits all lie in p2. What lies below p2 (the low half of c's
// product, and err) can only add a carry of one to it, which moves the
// rounding only when the bits of p2 below bit s sit just under the halfway
// point or just under the next double; only then is the low product taken
// in, and the rounding read again. An inexact power never gives a tie: its
// error is above zero.
inline std::optional<double> byPowerTable(std::uint64_t w, std::int64_t q) {
    const int lz = std::countl_zero(w);
    const std::uint64_t m = w << lz;
    const PowerOfTen& c = powerOfTen(static_cast<int>(q));
    Product p = multiplyHigh(m, c);
    for (;;) {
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
        const int shift = s - 128;  // 10..63
        const std::uint64_t mantissa = p.p2 >> shift;
        const std::uint64_t below = p.p2 & ((std::uint64_t{1} << shift) - 1);
        const std::uint64_t half = std::uint64_t{1} << (shift - 1);
        const bool exactPower = q >= 0 && q <= kLastExactPowerOfTen;
        const bool nearEdge = below == half - 1 || below == 2 * half - 1 || (exactPower && below == half);
        if (nearEdge && !p.complete) {
            complete(p, m, c);
            continue;
        }
        bool up = below >= half;
        if (exactPower) {
            if (below == half && p.p1 == 0 && p.p0 == 0) up = (mantissa & 1) != 0;  // a tie
        } else if (nearEdge && p.p1 == ~std::uint64_t{0}) {
            return std::nullopt;  // err could still carry
        }
        const std::uint64_t rounded = mantissa + (up ? 1 : 0);
        // A carry out of the 53 bits, or out of the subnormal range, lands in
        // the exponent field as it should; past the largest double it makes
        // infinity.
        const std::uint64_t bits =
            normal ? (static_cast<std::uint64_t>(e + 1023) << 52) + rounded - (std::uint64_t{1} << 52) : rounded;
        return std::bit_cast<double>(bits);
    }
}

}  // namespace detail

// The nearest double to w * 10^q for w > 0 by the 128-bit table of powers of
// ten, or nothing where the table's precision leaves the rounding undecided
// (a value within about 2^-64 relative of a halfway point between two
// doubles, or next to half the smallest subnormal). Exponents outside the
// table are settled too: w < 2^64 makes q > 308 infinity and q < -342 zero.
inline std::optional<double> nearestDoubleByPowerTable(std::uint64_t w, std::int64_t q) {
    if (q > 308) return std::numeric_limits<double>::infinity();
    if (q < kMinPowerOfTen) return 0.0;
    return detail::byPowerTable(w, q);
}

// The same, first trying one multiplication or division: with both w <= 2^53
// and 10^|q| <= 10^22 exact doubles, that one operation rounds the exact value
// once, which is all it takes. It holds where double expressions are
// evaluated in binary64 itself (not in a wider format, as the x87 unit would).
inline std::optional<double> nearestDoubleFast(std::uint64_t w, std::int64_t q) {
    if (FLT_EVAL_METHOD == 0 && w <= (std::uint64_t{1} << 53) && q >= -22 && q <= 22) {
        const double d = static_cast<double>(w);
        const double power = kExactPowersOfTen[static_cast<std::size_t>(q < 0 ? -q : q)];
        return q < 0 ? d / power : d * power;
    }
    return nearestDoubleByPowerTable(w, q);
}

}  // namespace quadrelo
