#pragma once
// Every expression on matrix elements is evaluated with a 64-bit significand
// and rounded to binary64 only when it is stored. On x86-64 that is the x87
// extended format behind long double, the fastest way there. Where long double
// is something else (binary128 on aarch64, binary64 elsewhere), or when the
// build asks for it (QUADRELO_PORTABLE_EXTENDED), the same bits come from the
// integer emulation in soft_extended.hpp.

#include <cmath>
#include <limits>
#include <type_traits>

#include "matrix/soft_extended.hpp"

#ifndef QUADRELO_PORTABLE_EXTENDED
#define QUADRELO_PORTABLE_EXTENDED 0
#endif

namespace quadrelo {

inline constexpr bool kHardwareExtended =
    std::numeric_limits<long double>::digits == 64 && !QUADRELO_PORTABLE_EXTENDED;

using EXTENDED = std::conditional_t<kHardwareExtended, long double, SoftExtended>;

inline EXTENDED ext(double v) { return static_cast<EXTENDED>(v); }

inline bool isFinite(long double v) { return std::isfinite(v); }
template <class W>
bool isFinite(const BasicSoftExtended<W>& v) { return v.isFinite(); }

// The nearest integer, ties to even (the rounding mode the program never
// changes); a zero keeps its sign.
inline long double roundedToEven(long double v) { return std::nearbyint(v); }
template <class W>
BasicSoftExtended<W> roundedToEven(const BasicSoftExtended<W>& v) { return v.roundedToEven(); }

}  // namespace quadrelo
