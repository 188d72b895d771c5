#pragma once
// The leading decimal digits of a binary64 value, taken from its exact value.
// Every real-number text of the program is built on these digits.

#include <cstdint>
#include <optional>

namespace quadrelo {

// S and P of a finite value x = |v|:
// - P is the integer with 10^(P-1) <= x < 10^P;
// - S is the 17-digit integer nearest to x * 10^(17-P), ties to even.
//   When that rounding went up, the zeros the carry left at the end are
//   dropped, and a carry out of the first digit gives S = "1" with P + 1.
//   When it went down (or was exact), S keeps all 17 digits.
// Zero of either sign has no digits and P = 1.
struct DecimalDigits {
    char digits[17];  // '0'..'9'; only the first `count` are meaningful
    int count;        // 0 for zero, else 1..17
    int exponent;     // P
};

// A value whose exact decimal expansion is short: |v| = digits / 10^decimals
// with digits below 10^17, so that S is those digits (zeros appended to 17)
// and no rounding takes place. Whole numbers below 10^17, what people type,
// and sums of a few powers of two are such values.
struct ShortDecimal {
    std::uint64_t digits;
    int decimals;  // 0..22
};

// The short form of v when it has one (zero has digits 0), else nothing.
// v must be finite.
std::optional<ShortDecimal> shortDecimal(double v);

// Writes the 17 digits of n < 10^17, leading zeros included.
void writeSeventeenDigits(std::uint64_t n, char* out);

// Fast and exact: fixed-width integer arithmetic with an exact big-integer
// fallback for the values the fast path cannot decide. v must be finite.
DecimalDigits decimalDigits(double v);

// The same digits, every decision taken by big-integer arithmetic. Slow;
// it exists so the fallback can be checked on every kind of value.
DecimalDigits decimalDigitsByBigInteger(double v);

}  // namespace quadrelo
