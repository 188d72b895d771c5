#pragma once
// The leading decimal digits of a binary64 value, taken from its exact value.
// Every real-number text of the program is built on these digits.

#include <cstdint>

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

// S as one integer, its trailing zeros kept: 10^16 <= digits < 10^17 with
// P as above, or 0 with P = 1 for zero; and whether rounding to 17 digits
// went up (then S ends at its last digit that is not zero). v must be finite.
struct SeventeenDigits {
    std::uint64_t digits;
    int exponent;
    bool roundedUp;
};
SeventeenDigits seventeenDigits(double v);

// Fast and exact: fixed-width integer arithmetic with an exact big-integer
// fallback for the values the fast path cannot decide. v must be finite.
DecimalDigits decimalDigits(double v);

// The same digits, every decision taken by big-integer arithmetic. Slow;
// it exists so the fallback can be checked on every kind of value.
DecimalDigits decimalDigitsByBigInteger(double v);

}  // namespace quadrelo
