#pragma once
// Decimal digits of integers written eight at a time, with no loop and no
// branch on the number's length: what every real-number text is built from.

#include <array>
#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>

#include "numbers/powers_of_ten.hpp"
#include "numbers/uint128.hpp"

namespace quadrelo {

static_assert(std::endian::native == std::endian::little, "digits are stored lowest byte first");

inline constexpr std::uint64_t kEightZeros = 0x3030303030303030ULL;

// The eight digits of n < 10^8 as ASCII, first digit in the lowest byte, all
// lanes at once: 4+4 digits in 32-bit lanes, then 2+2 in 16-bit lanes, then
// 1+1 in bytes. Each multiply-shift divides exactly in its range (a / 100 for
// a < 10000, b / 10 for b < 100) and the masks discard what the neighbouring
// lane spills over. One wide store instead of eight narrow ones.
inline std::uint64_t eightDigits(std::uint32_t n) {
    assert(n < 100000000);
    std::uint64_t v = (n / 10000) | (static_cast<std::uint64_t>(n % 10000) << 32);
    const std::uint64_t hundreds = ((v * 10486) >> 20) & 0x0000007F0000007FULL;
    v = hundreds | ((v - hundreds * 100) << 16);
    const std::uint64_t tens = ((v * 103) >> 10) & 0x000F000F000F000FULL;
    v = tens | ((v - tens * 10) << 8);
    return v + kEightZeros;
}

// n < 10^16 as exactly 16 digits, leading zeros included.
inline void writeSixteen(std::uint64_t n, char* out) {
    assert(n < 10000000000000000ULL);
    const std::uint64_t high = eightDigits(static_cast<std::uint32_t>(n / 100000000));
    const std::uint64_t low = eightDigits(static_cast<std::uint32_t>(n % 100000000));
    std::memcpy(out, &high, 8);
    std::memcpy(out + 8, &low, 8);
}

// n < 10^17 as exactly 17 digits.
inline void writeSeventeen(std::uint64_t n, char* out) {
    assert(n < 100000000000000000ULL);
    out[0] = static_cast<char>('0' + n / 10000000000000000ULL);
    writeSixteen(n % 10000000000000000ULL, out + 1);
}

// The number of decimal digits of n < 10^17, none for 0: bit_width * log10(2)
// is that number or one less.
inline int decimalLength(std::uint64_t n) {
    assert(n < kPowersOfTen64[17]);
    const int estimate = (static_cast<int>(std::bit_width(n)) * 1233) >> 12;
    return estimate + (n >= kPowersOfTen64[static_cast<std::size_t>(estimate)] ? 1 : 0);
}

// n / 10^k for n < 2^57 (every integer of 17 digits) and 0 <= k <= 17, by a
// multiplication: (n * multiplier) >> (64 + shift) with multiplier =
// ceil(2^(64 + shift) / 10^k) and 2^shift <= 10^k. The quotient is exact when
// n times the multiplier's excess over 2^(64 + shift) / 10^k stays below
// 1 / 10^k, which the table checks for every entry.
inline constexpr std::uint64_t kMaxDividend = std::uint64_t{1} << 57;
inline constexpr int kMaxDivisorExponent = 17;

struct ReciprocalOfPowerOfTen {
    std::uint64_t multiplier;
    int shift;
};

inline constexpr std::array<ReciprocalOfPowerOfTen, kMaxDivisorExponent + 1> kReciprocalsOfPowersOfTen = [] {
    std::array<ReciprocalOfPowerOfTen, kMaxDivisorExponent + 1> table{};  // 10^0 is left to the caller
    for (int k = 1; k <= kMaxDivisorExponent; ++k) {
        const std::uint64_t d = kPowersOfTen64[static_cast<std::size_t>(k)];
        const int shift = static_cast<int>(std::bit_width(d)) - 1;
        const Uint128 two = Uint128{1} << (64 + shift);
        const Uint128 multiplier = (two + d - 1) / d;
        if (multiplier >> 64 != 0 || (multiplier * d - two) * kMaxDividend >= two) throw "inexact reciprocal";
        table[static_cast<std::size_t>(k)] = {static_cast<std::uint64_t>(multiplier), shift};
    }
    return table;
}();

inline std::uint64_t dividedByPowerOfTen(std::uint64_t n, int k) {
    assert(n < kMaxDividend && k >= 0 && k <= kMaxDivisorExponent);
    const ReciprocalOfPowerOfTen& r = kReciprocalsOfPowersOfTen[static_cast<std::size_t>(k)];
    const auto quotient = static_cast<std::uint64_t>((static_cast<Uint128>(n) * r.multiplier) >> 64) >> r.shift;
    return k == 0 ? n : quotient;
}

}  // namespace quadrelo
