#pragma once
// The double nearest to w * 10^q (ties to even), found with fixed-width
// arithmetic when that suffices to be sure of it.

#include <cstdint>
#include <optional>

namespace quadrelo {

// The nearest double to w * 10^q for w > 0, or nothing where the 128-bit
// power of ten leaves the rounding undecided (a value within about 2^-64
// relative of a halfway point between two doubles, or of the point where the
// smallest subnormal gives way to zero). Exponents outside the table are
// settled as well: w < 2^64 makes q > 308 infinity and q < -342 zero.
std::optional<double> nearestDoubleFast(std::uint64_t w, std::int64_t q);

}  // namespace quadrelo
