#pragma once
// The fixed text of a value whose scaled value v * 10^k is small: read off
// that product directly, without the value's 17 significant digits, wherever
// the product's fraction leaves no doubt which way those digits would round.

#include <string>

namespace quadrelo {

// Appends the fixed text of v with k decimals (0 <= k <= 216), padded to
// width, and returns true; or returns false, appending nothing, when the text
// must come from the significant digits (always for Inf and Nan).
bool appendScaledFixedText(std::string& out, double v, int width, int k);

}  // namespace quadrelo
