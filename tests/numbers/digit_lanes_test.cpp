/*
 * Checks the digit helpers against the standard library on values chosen at digit-count and lane
 * boundaries. writeSeventeen is compared with zero-padded snprintf output, decimalLength with the
 * length of std::to_string, and dividedByPowerOfTen with plain division for every exponent up to
 * kMaxDivisorExponent.
 */
#include "numbers/digit_lanes.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace quadrelo {
namespace {

// Lengths where a digit is gained, the ends of each lane, and the largest
// dividend the reciprocals promise to divide exactly.
const std::uint64_t kValues[] = {0,
                                 1,
                                 9,
                                 10,
                                 99999999,
                                 100000000,
                                 1234567890123456,
                                 9999999999999999,
                                 10000000000000000,
                                 99999999999999999,
                                 (std::uint64_t{1} << 47),
                                 kMaxDividend - 1};

TEST(DigitLanes, WriteEveryDigitWithLeadingZeros) {
    for (const std::uint64_t n : kValues) {
        // Values at or above this entry are skipped, since only 17 characters are written.
        if (n >= kPowersOfTen64[17]) continue;
        char expected[32];
        std::snprintf(expected, sizeof expected, "%017llu", static_cast<unsigned long long>(n));
        // Not terminated, so the string is built with an explicit length of 17.
        char digits[17];
        writeSeventeen(n, digits);
        EXPECT_EQ(std::string(digits, 17), expected) << n;
        // Zero counts as no digits here, so decimalLength(0) must be 0, not the 1 that to_string
        // gives.
        EXPECT_EQ(decimalLength(n), n == 0 ? 0 : static_cast<int>(std::to_string(n).size())) << n;
    }
}

TEST(DigitLanes, DivisionByPowersOfTenIsExact) {
    for (const std::uint64_t n : kValues) {
        for (int k = 0; k <= kMaxDivisorExponent; ++k) {
            EXPECT_EQ(dividedByPowerOfTen(n, k), n / kPowersOfTen64[static_cast<std::size_t>(k)]) << n << " / 10^" << k;
            // Just below and on a multiple, where a reciprocal one unit off shows.
            const std::uint64_t multiple =
                n / kPowersOfTen64[static_cast<std::size_t>(k)] * kPowersOfTen64[static_cast<std::size_t>(k)];
            // For a zero multiple, multiple - 1 would wrap to the largest uint64_t, so the
            // neighbour checks are skipped.
            if (multiple == 0) continue;
            // For n = 1234567890123456 and k = 3 this checks 1234567889999999 and
            // 1234567890000000, which must give 1234567889999 and 1234567890000.
            EXPECT_EQ(dividedByPowerOfTen(multiple - 1, k),
                      (multiple - 1) / kPowersOfTen64[static_cast<std::size_t>(k)]);
            EXPECT_EQ(dividedByPowerOfTen(multiple, k), multiple / kPowersOfTen64[static_cast<std::size_t>(k)]);
        }
    }
}

}  // namespace
}  // namespace quadrelo
