/*
 * Tests BasicSoftExtended, software extended arithmetic with a 64-bit significand whose results
 * are rounded again when stored as double, once for each wide-integer kind: wide::Halves always,
 * and wide::Native where QUADRELO_HAS_NATIVE_INT128 is defined. Results are compared as raw bit
 * patterns, so signed zeros and NaN payloads count. Hand-worked cases cover double rounding,
 * subnormal and overflowing stores, signed zeros and NaN choice; other tests cover rounding to
 * even integers, conversion to int64 and comparison. Where native 128-bit integers exist Halves is
 * checked against Native operation by operation, and where long double has a 64-bit significand a
 * bounded differential run checks against the x87 unit.
 */
#include "matrix/soft_extended.hpp"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#if LDBL_MANT_DIG == 64
#include "differential/extended_cases.hpp"
#endif

namespace quadrelo {
namespace {

// Copying with memcpy keeps the exact pattern, so -0.0 differs from +0.0 and NaNs compare equal by
// payload, which a double comparison would miss.
std::uint64_t bits(double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// Builds doubles from raw patterns, such as a signalling NaN with a payload, that no literal can
// write.
double real(std::uint64_t b) {
    double v;
    std::memcpy(&v, &b, sizeof v);
    return v;
}

constexpr double kInf = std::numeric_limits<double>::infinity();

// An empty fixture; it exists only so that each TYPED_TEST runs once for every type in WideKinds.
template <class W>
class SoftExtendedBoth : public ::testing::Test {};

#if defined(QUADRELO_HAS_NATIVE_INT128)
using WideKinds = ::testing::Types<wide::Native, wide::Halves>;
#else
using WideKinds = ::testing::Types<wide::Halves>;
#endif
TYPED_TEST_SUITE(SoftExtendedBoth, WideKinds);

// Answers worked out by hand, so that they hold on machines with no x87 unit
// to compare against.
TYPED_TEST(SoftExtendedBoth, StoresWhatTheX87UnitStores) {
    using X = BasicSoftExtended<TypeParam>;
    // `expected` is the raw binary64 pattern the store must give, not a value.
    struct Case {
        const char* what;
        double got;
        std::uint64_t expected;
    };
    const Case cases[] = {
        // 1 + 2^-53 + 2^-65 is 1 + 2^-53 at 64 bits, a tie at the store that
        // goes to the even 1; rounded once it would be 1 + 2^-52.
        {"second rounding", static_cast<double>(X(1.0) + X(0x1p-53 + 0x1p-65)), bits(1.0)},
        // 0.1 * 25 is just above 2.5 at 64 bits, though 2.5 in binary64
        {"product above the half", static_cast<double>(X(0.1) * X(25.0)), bits(2.5)},
        // (2^32 + 1)^2 needs 65 bits; the tie goes to the even significand
        {"tie at 64 bits", static_cast<double>(X(0x1p32 + 1) * X(0x1p32 + 1) - X(0x1p64)), bits(0x1p33)},
        // below the normal range the store keeps fewer bits
        {"subnormal", static_cast<double>(X(0x1p-1000) * X(0x1.8p-73)), 0x3u},
        {"half the least subnormal", static_cast<double>(X(0x1p-1000) * X(0x1p-75)), 0u},
        {"just above half of it", static_cast<double>(X(0x1p-1000) * X(0x1.0000000000001p-75)), 1u},
        {"negative underflow keeps its sign", static_cast<double>(X(-0x1p-1000) * X(0x1p-100)), bits(-0.0)},
        {"overflow at the store", static_cast<double>(X(0x1p1000) * X(0x1p30)), bits(kInf)},
        {"beyond binary64 and back", static_cast<double>(X(0x1p1000) * X(0x1p30) / X(0x1p40)), bits(0x1p990)},
        {"x - x is +0", static_cast<double>(X(-3.0) - X(-3.0)), bits(0.0)},
        {"-0 + -0 is -0", static_cast<double>(X(-0.0) + X(-0.0)), bits(-0.0)},
        {"0 * inf is the negative quiet NaN", static_cast<double>(X(0.0) * X(kInf)), 0xFFF8000000000000u},
        {"inf - inf", static_cast<double>(X(kInf) - X(kInf)), 0xFFF8000000000000u},
        {"0 / 0", static_cast<double>(X(0.0) / X(0.0)), 0xFFF8000000000000u},
        {"1 / -0", static_cast<double>(X(1.0) / X(-0.0)), bits(-kInf)},
        {"NaN payload kept, made quiet", static_cast<double>(X(real(0x7FF0000000000123u)) + X(1.0)), 0x7FF8000000000123u},
        {"larger NaN significand wins", static_cast<double>(X(real(0xFFF8000000000001u)) * X(real(0x7FF8000000000002u))),
         0x7FF8000000000002u},
        {"equal significands: the positive NaN", static_cast<double>(X(real(0xFFF8000000000005u)) + X(real(0x7FF8000000000005u))),
         0x7FF8000000000005u},
        {"a NaN subtracted keeps its sign", static_cast<double>(X(1.0) - X(real(0x7FF8000000000007u))), 0x7FF8000000000007u},
    };
    // Compared through bits so signed zeros and NaN payloads are checked exactly.
    for (const Case& c : cases) {
        EXPECT_EQ(bits(c.got), c.expected) << c.what;
    }
}

TYPED_TEST(SoftExtendedBoth, RoundsToEvenIntegers) {
    using X = BasicSoftExtended<TypeParam>;
    // Ties go to the even integer: 2.5 and -2.5 give 2 and -2, and 2^52 - 0.5 sits between 2^52 -
    // 1 and 2^52, so it goes to the even 2^52; -0.4 gives -0.0, which bits tells from +0.
    const double cases[][2] = {{0.5, 0.0},  {1.5, 2.0},    {2.5, 2.0},   {-2.5, -2.0}, {-0.4, -0.0},
                               {0.75, 1.0}, {-0.75, -1.0}, {1e300, 1e300}, {0x1p52 - 0.5, 0x1p52}};
    for (const auto& c : cases) {
        EXPECT_EQ(bits(static_cast<double>(X(c[0]).roundedToEven())), bits(c[1])) << c[0];
    }
    // A product past 2^63 stays as it is and fails the range test of the scaling.
    const X big = X(0x1p62) * X(2.75);
    EXPECT_TRUE(big.roundedToEven() == big && big >= X(0x1p63));
    // Conversion truncates toward zero, so -12345.75 gives -12345; -2^63 is in range and gives the
    // int64 minimum, and 2^63, one past the top, gives that same minimum.
    EXPECT_EQ(static_cast<std::int64_t>(X(-0x1p63)), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(static_cast<std::int64_t>(X(-12345.75)), -12345);
    EXPECT_EQ(static_cast<std::int64_t>(X(0x1p63)), std::numeric_limits<std::int64_t>::min());  // out of range
}

TYPED_TEST(SoftExtendedBoth, ComparesLikeReals) {
    using X = BasicSoftExtended<TypeParam>;
    const X nan = X(std::numeric_limits<double>::quiet_NaN());
    // Comparisons follow IEEE rules: the two zeros are equal, and NaN is unordered, so it is
    // neither equal to itself, below 1, nor at or above 1.
    EXPECT_TRUE(X(-0.0) == X(0.0));
    EXPECT_FALSE(nan == nan);
    EXPECT_TRUE(nan != nan);
    EXPECT_FALSE(nan < X(1.0) || nan >= X(1.0));
    EXPECT_TRUE(X(-kInf) < X(-1e308) && X(-1e308) < X(-0.0) && X(0.0) < X(5e-324) && X(1e308) < X(kInf));
    EXPECT_TRUE(X(1.0) + X(0x1p-63) > X(1.0));  // 64 bits hold what binary64 would lose
}

#if defined(QUADRELO_HAS_NATIVE_INT128)
// The halves must give what the native integers give, operation by operation.
TEST(WideHalves, MatchNativeIntegers) {
    // A fixed seed keeps the 200000 random cases the same on every run.
    std::mt19937_64 rng(12);
    for (int i = 0; i < 200000; ++i) {
        // Setting b's top bit makes it a normalised divisor for the division below; n runs to 139
        // so shifts of 128 and more are checked for the sticky right shift, while the left shift
        // is checked only below 128.
        const std::uint64_t a = rng(), b = rng() | (std::uint64_t{1} << 63);
        const int n = static_cast<int>(rng() % 140);
        const auto h = wide::Halves::make(a, b), other = wide::Halves::make(b, a);
        const auto v = wide::Native::make(a, b), vOther = wide::Native::make(b, a);
        const auto same = [](wide::Halves x, wide::Native y) { return x.high() == y.high() && x.low() == y.low(); };
        ASSERT_TRUE(same(wide::Halves::product(a, b), wide::Native::product(a, b)));
        ASSERT_TRUE(same(h + other, v + vOther));
        ASSERT_TRUE(same(h - other, v - vOther));
        ASSERT_EQ(h.leadingZeros(), v.leadingZeros());
        ASSERT_TRUE(same(h.shiftedRightSticky(n), v.shiftedRightSticky(n))) << n;
        if (n < 128) {
            ASSERT_TRUE(same(h.shiftedLeft(n), v.shiftedLeft(n))) << n;
        }
        std::uint64_t q1, r1, q2, r2;
        const std::uint64_t lo = rng();
        // The high word a % b is below b, so the quotient of the 128-bit value by b fits in 64
        // bits and both kinds must agree on quotient and remainder.
        wide::Halves::divide(a % b, lo, b, q1, r1);
        wide::Native::divide(a % b, lo, b, q2, r2);
        ASSERT_EQ(q1, q2);
        ASSERT_EQ(r1, r2);
    }
}
#endif

#if LDBL_MANT_DIG == 64
// A bounded run of the differential check; `make differential` runs ten
// million cases per operation.
TYPED_TEST(SoftExtendedBoth, MatchesTheX87UnitBitForBit) {
    using namespace differential;
    // Each operation gets its own seed, 1000 plus its index, so its cases repeat from run to run
    // and differ between operations.
    for (int i = 0; i < static_cast<int>(Op::Count); ++i) {
        const auto op = static_cast<Op>(i);
        CaseMaker maker(1000 + static_cast<std::uint64_t>(i));
        int bad = 0;
        // An empty string from mismatch means the bits matched; after five mismatches an operation
        // stops, keeping the failure output short.
        for (int n = 0; n < 50000 && bad < 5; ++n) {
            const std::string m = mismatch<BasicSoftExtended<TypeParam>>(op, maker.next(op));
            if (!m.empty()) {
                ADD_FAILURE() << m;
                ++bad;
            }
        }
    }
}
#endif

}  // namespace
}  // namespace quadrelo
