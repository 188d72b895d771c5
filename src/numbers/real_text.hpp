#pragma once
// The texts of real numbers: the fixed-point form of the matrix display and
// the default (exponential, 17 significant digits) form of the solver's roots.
// Both are derived from the exact binary value (see decimal_digits.hpp).

#include <string>

namespace quadrelo {

// Fixed-point text of v with `decimals` digits after the point (0..255; more
// than 216 act as 216), padded on the left with spaces to `width`. A text that
// would exceed 255 characters gives way to the exponential form with
// max(2, min(17, width - 7)) mantissa digits. NaN is "Nan", infinities "+Inf"
// and "-Inf". A set sign bit writes a minus sign, even where all digits round
// away ("-0.00").
std::string fixedText(double v, int width, int decimals);

// The same text appended to `out`; allocates only if `out` lacks room for the
// text or for 65 more characters (a short text is copied in one move of that
// fixed size, then cut back).
void appendFixedText(std::string& out, double v, int width, int decimals);

// Default form: sign character ('-' or space), 17 significant digits as
// d.dddddddddddddddd, "E", exponent sign and at least three exponent digits.
// Always 24 characters; non-finite texts are padded to 24.
std::string defaultText(double v);

void appendDefaultText(std::string& out, double v);

}  // namespace quadrelo
