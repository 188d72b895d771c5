#pragma once
// Every expression on matrix elements is evaluated with a 64-bit significand
// and rounded to binary64 only when it is stored. On x86-64 that is the x87
// extended format behind long double.

#include <limits>

namespace quadrelo {

using EXTENDED = long double;
static_assert(std::numeric_limits<EXTENDED>::digits == 64,
              "element arithmetic needs a 64-bit significand (x86-64 long double)");

inline EXTENDED ext(double v) { return static_cast<EXTENDED>(v); }

}  // namespace quadrelo
