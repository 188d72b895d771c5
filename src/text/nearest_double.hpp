#pragma once
// The double nearest to w * 10^q (ties to even), found with fixed-width
// arithmetic when that suffices to be sure of it.

#include <array>
#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace quadrelo {

// The nearest double to w * 10^q for w > 0 by the 128-bit table of powers of
// ten, or nothing where the table's precision leaves the rounding undecided
// (a value within about 2^-64 relative of a halfway point between two
// doubles, or next to half the smallest subnormal). Exponents outside the
// table are settled too: w < 2^64 makes q > 308 infinity and q < -342 zero.
std::optional<double> nearestDoubleByPowerTable(std::uint64_t w, std::int64_t q);

namespace detail {
// 10^0 .. 10^22, every one a double exactly (5^22 is below 2^53).
constexpr std::array<double, 23> makeExactPowersOfTen() {
    std::array<double, 23> p{};
    double v = 1;
    for (double& entry : p) {
        entry = v;
        v *= 10;
    }
    return p;
}
inline constexpr std::array<double, 23> kExactPowersOfTen = makeExactPowersOfTen();
}  // namespace detail

// The same, first trying one multiplication or division: with both w <= 2^53
// and 10^|q| <= 10^22 exact doubles, that one operation rounds the exact value
// once, which is all it takes. It holds where double expressions are
// evaluated in binary64 itself (not in a wider format, as the x87 unit would).
inline std::optional<double> nearestDoubleFast(std::uint64_t w, std::int64_t q) {
    if (FLT_EVAL_METHOD == 0 && w <= (std::uint64_t{1} << 53) && q >= -22 && q <= 22) {
        const double d = static_cast<double>(w);
        const double power = detail::kExactPowersOfTen[static_cast<std::size_t>(q < 0 ? -q : q)];
        return q < 0 ? d / power : d * power;
    }
    return nearestDoubleByPowerTable(w, q);
}

}  // namespace quadrelo
