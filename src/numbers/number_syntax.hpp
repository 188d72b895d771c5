#pragma once
// Conversion of one typed token into a number. A token is the run of
// characters above code 32 that the number reads take from the input line;
// these functions only decide whether the whole token has the required form
// and what value it stands for. They touch no I/O and no global state.

#include <cstdint>
#include <optional>
#include <string_view>

namespace quadrelo {

// Integer syntax: optional "+" or "-", optional base prefix ("$", "x", "X",
// "0x", "0X" for 16, "%" for 2, "&" for 8), then at least one digit to the end
// of the token. Without a prefix the value must fit -2147483648..2147483647;
// with a prefix the magnitude may reach 4294967295 and is wrapped to 32-bit
// two's complement after the sign is applied ($FFFFFFFF is -1).
std::optional<std::int32_t> parseSignedToken(std::string_view token);

// The same syntax with the unsigned limits: any "-" rejects (even "-0"), and
// the value may reach 4294967295 in every base.
std::optional<std::uint32_t> parseUnsignedToken(std::string_view token);

// Real syntax: optional sign, then either "Inf" / "Nan" in any case, or a
// decimal numeral (integer part, "." and fraction part, exponent part - every
// piece optional, so "." and "e5" read as zero). Only the first 28 significant
// digits count, rounded half-to-even by the digits after them; that decimal
// value is then rounded once to the nearest double (ties to even). Too large
// magnitudes give the infinity of the token's sign, too small ones a subnormal
// or a zero of the token's sign. "Nan" gives a quiet NaN.
std::optional<double> parseRealToken(std::string_view token);

}  // namespace quadrelo
