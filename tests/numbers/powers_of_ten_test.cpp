// The table of powers of ten against exact big-integer powers computed apart
// from it: every entry is the truncation of its power to 128 bits.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "numbers/powers_of_ten.hpp"
#include "support/slow_real_reader.hpp"

namespace quadrelo {
namespace {

using slow_reader::BigNat;

BigNat fromWords(std::uint64_t high, std::uint64_t low) {
    BigNat n(high);
    n.shiftLeft(32);
    n.mulAdd(1, static_cast<std::uint32_t>(low >> 32));
    n.shiftLeft(32);
    n.mulAdd(1, static_cast<std::uint32_t>(low));
    return n;
}

BigNat timesPowerOfTen(BigNat n, int count) {
    for (int i = 0; i < count; ++i) n.mulAdd(10, 0);
    return n;
}

// c * 2^exp2 <= 10^q < (c + 1) * 2^exp2, each side scaled to integers, and
// equality for the powers the table claims to hold exactly.
TEST(PowersOfTen, EveryEntryIsTheTruncatedPower) {
    for (int q = kMinPowerOfTen; q <= kMaxPowerOfTen; ++q) {
        const PowerOfTen& c = powerOfTen(q);
        ASSERT_NE(c.high >> 63, 0U) << "10^" << q << " not normalised";
        BigNat low = timesPowerOfTen(fromWords(c.high, c.low), std::max(-q, 0));
        BigNat high = c.low == ~std::uint64_t{0} ? fromWords(c.high + 1, 0) : fromWords(c.high, c.low + 1);
        high = timesPowerOfTen(high, std::max(-q, 0));
        BigNat power = timesPowerOfTen(BigNat(1), std::max(q, 0));
        low.shiftLeft(static_cast<std::size_t>(std::max(c.exp2, 0)));
        high.shiftLeft(static_cast<std::size_t>(std::max(c.exp2, 0)));
        power.shiftLeft(static_cast<std::size_t>(std::max(-c.exp2, 0)));
        EXPECT_LE(compare(low, power), 0) << "10^" << q << " below its table entry";
        EXPECT_LT(compare(power, high), 0) << "10^" << q << " a unit or more above its table entry";
        if (q >= 0 && q <= kLastExactPowerOfTen) {
            EXPECT_EQ(compare(low, power), 0) << "10^" << q << " not exact";
        }
    }
}

}  // namespace
}  // namespace quadrelo
