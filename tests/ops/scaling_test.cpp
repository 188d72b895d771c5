#include "ops/scaling.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quadrelo {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kTwo63 = 9223372036854775808.0;

struct ScaleCase {
    double k;
    double v;
    double expected;  // compared bit for bit, so the sign of zero counts
};

class ScaledElement : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ScaledElement, RoundsTheExtendedProduct) {
    const ScaleCase& tc = GetParam();
    const double got = scaledElement(tc.k, tc.v);
    EXPECT_EQ(got, tc.expected) << tc.k << " * " << tc.v;
    EXPECT_EQ(std::signbit(got), std::signbit(tc.expected)) << tc.k << " * " << tc.v;
}

INSTANTIATE_TEST_SUITE_P(
    Whole, ScaledElement,
    ::testing::Values(
        // 0.1 is held slightly above a tenth; rounded to binary64 first, these
        // products would be exact halves and 25 and 5 would go down.
        ScaleCase{0.1, 25, 3}, ScaleCase{0.1, 5, 1}, ScaleCase{0.1, 15, 2}, ScaleCase{0.1, 35, 4},
        // exact halves go to the even neighbour
        ScaleCase{0.5, 1, 0}, ScaleCase{0.5, 3, 2}, ScaleCase{0.5, 5, 2},
        ScaleCase{0.5, -1, 0}, ScaleCase{0.5, -3, -2}, ScaleCase{0.5, -5, -2},
        // zero is always positive
        ScaleCase{-0.4, 1, 0.0}, ScaleCase{-1, 0, 0.0}, ScaleCase{-1, -0.0, 0.0}, ScaleCase{1, -0.0, 0.0},
        // the integer is stored as the nearest binary64
        ScaleCase{3, 9007199254740991.0, 27021597764222972.0},
        // 2^63 - 0.5 is a tie that rounds to 2^63, just past the integer range:
        // the product is kept, rounded to binary64; its mirror is the range's end
        ScaleCase{4294967295.0, 2147483648.5, kTwo63},
        ScaleCase{-4294967295.0, 2147483648.5, -kTwo63},
        // no integer: the product rounded to binary64 is kept
        ScaleCase{-1e19, 1, -1e19}, ScaleCase{1e300, 1e300, kInf}, ScaleCase{-1e300, 1e300, -kInf},
        ScaleCase{kInf, 2, kInf}, ScaleCase{-kInf, 2, -kInf}));

TEST(ScaledElement, NoIntegerForNaN) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(std::isnan(scaledElement(nan, 1)));
    EXPECT_TRUE(std::isnan(scaledElement(2, nan)));
    EXPECT_TRUE(std::isnan(scaledElement(kInf, 0)));
}

TEST(ScaleActive, ScalesRightHandSidesAndNothingOutside) {
    MATRIX m;
    m.cell.fill(7.0);
    scaleActive(m, 2, 1, 0.5);
    for (int r = 1; r <= TMAX; ++r) {
        for (int c = 1; c <= TMAX; ++c) {
            const double expected = (r <= 2 && c <= 3) ? 4.0 : 7.0;  // 3.5 goes to even 4
            ASSERT_EQ(m(r, c), expected) << r << "," << c;
        }
    }
}

TEST(ScaleActive, SizeZeroChangesNothing) {
    MATRIX m;
    m.cell.fill(1.5);
    const MATRIX before = m;
    scaleActive(m, 0, 1, 3.0);
    EXPECT_TRUE(m.sameBits(before));
}

}  // namespace
}  // namespace quadrelo
