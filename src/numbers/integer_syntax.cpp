// The integer syntax shared by the signed and the unsigned read.

#include "numbers/number_syntax.hpp"

#include <algorithm>
#include <cstddef>

namespace quadrelo {
namespace {

// Magnitudes are accumulated in 64 bits and pinned here once they pass the
// 32-bit range, so a token of any length can neither overflow nor wrap back
// into range. Every limit checked below is at most 4294967295.
constexpr std::uint64_t kMagnitudeCeiling = 0x1'0000'0000ULL;
constexpr std::uint64_t kMaxUnsigned = 0xFFFF'FFFFULL;

struct IntegerToken {
    bool negative = false;
    bool prefixed = false;
    std::uint64_t magnitude = 0;  // saturated at kMagnitudeCeiling
};

// 0-9 and A-F / a-f carry the values 0..15 whatever the base; whether a value
// is allowed is the caller's check against the base.
int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Reads the base prefix at position i, if any, and moves i past it.
unsigned readBasePrefix(std::string_view token, std::size_t& i) {
    if (i >= token.size()) return 10;
    const char c = token[i];
    if (c == '$' || c == 'x' || c == 'X') { ++i; return 16; }
    if (c == '%') { ++i; return 2; }
    if (c == '&') { ++i; return 8; }
    if (c == '0' && i + 1 < token.size() && (token[i + 1] == 'x' || token[i + 1] == 'X')) {
        i += 2;
        return 16;
    }
    return 10;
}

// Sign, prefix and digits, the same for both reads. Leading zeros need no
// step of their own: they add nothing to the magnitude, and a token of zeros
// still reads as 0.
std::optional<IntegerToken> scanInteger(std::string_view token) {
    IntegerToken result;
    std::size_t i = 0;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) {
        result.negative = token[i] == '-';
        ++i;
    }
    const unsigned base = readBasePrefix(token, i);
    result.prefixed = base != 10;
    if (i == token.size()) return std::nullopt;  // no digit after sign or prefix
    for (; i < token.size(); ++i) {
        const int d = digitValue(token[i]);
        if (d < 0 || static_cast<unsigned>(d) >= base) return std::nullopt;
        result.magnitude = std::min(result.magnitude * base + static_cast<unsigned>(d), kMagnitudeCeiling);
    }
    return result;
}

}  // namespace

std::optional<std::int32_t> parseSignedToken(std::string_view token) {
    const auto scanned = scanInteger(token);
    if (!scanned) return std::nullopt;
    if (!scanned->prefixed) {
        // Decimal values must fit the signed range as they stand.
        const std::uint64_t limit = scanned->negative ? 0x8000'0000ULL : 0x7FFF'FFFFULL;
        if (scanned->magnitude > limit) return std::nullopt;
        const auto magnitude = static_cast<std::int64_t>(scanned->magnitude);
        return static_cast<std::int32_t>(scanned->negative ? -magnitude : magnitude);
    }
    // Prefixed values are bit patterns: any 32-bit magnitude, the sign applied
    // modulo 2^32, so $FFFFFFFF is -1 and -$FFFFFFFF is 1.
    if (scanned->magnitude > kMaxUnsigned) return std::nullopt;
    std::uint32_t bits = static_cast<std::uint32_t>(scanned->magnitude);
    if (scanned->negative) bits = 0U - bits;
    return static_cast<std::int32_t>(bits);
}

std::optional<std::uint32_t> parseUnsignedToken(std::string_view token) {
    const auto scanned = scanInteger(token);
    if (!scanned || scanned->negative || scanned->magnitude > kMaxUnsigned) return std::nullopt;
    return static_cast<std::uint32_t>(scanned->magnitude);
}

}  // namespace quadrelo
