#include "matrix/bounded_draw.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>

namespace quadrelo {
namespace {

// The draw as plain floor division of the exact product by 2^32, checked
// against the engine's own outputs from a twin of the same seed.
std::int32_t expectedDraw(std::uint32_t r, std::int32_t l) {
    const std::int64_t adjusted = l < 0 ? std::int64_t{l} + 1 : l;
    // floor division by 2^32 of the exact product
    const std::int64_t p = static_cast<std::int64_t>(r) * adjusted;
    std::int64_t q = p / 4294967296LL;
    if (p % 4294967296LL != 0 && p < 0) {
        --q;
    }
    return static_cast<std::int32_t>(q);
}

TEST(BoundedDraw, IsFloorOfScaledOutput) {
    for (std::int32_t l : {0, 1, 2, 3, 7, 256, -1, -2, -3, -111, -255,
                           std::numeric_limits<std::int32_t>::max(),
                           std::numeric_limits<std::int32_t>::min()}) {
        std::mt19937 draws(12345);
        std::mt19937 outputs(12345);
        for (int i = 0; i < 2000; ++i) {
            const auto r = static_cast<std::uint32_t>(outputs());
            ASSERT_EQ(boundedDraw(draws, l), expectedDraw(r, l)) << "l=" << l << " r=" << r;
        }
    }
}

// Each limit consumes exactly one output per draw, so that two matrices filled
// from the same seed are the same whatever the limit.
TEST(BoundedDraw, ConsumesOneOutputPerDraw) {
    std::mt19937 a(99);
    std::mt19937 b(99);
    boundedDraw(a, 5);
    boundedDraw(a, -5);
    boundedDraw(a, 0);
    b.discard(3);
    EXPECT_EQ(a(), b());
}

// The generator's limit is MUL * n + 1 with offset 0 (key "2", MUL 1) or n
// (key "1", MUL 2); n is the typed number taken as a signed 8-bit value.
struct RangeCase {
    int n;
    int mul;
    int lowest;   // smallest element that can appear
    int highest;  // largest
};

class FillRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(FillRange, ElementsStayInRangeAndReachItsEnds) {
    const RangeCase& tc = GetParam();
    const std::int32_t limit = tc.mul * tc.n + 1;
    const std::int32_t offset = tc.mul == 2 ? tc.n : 0;
    std::mt19937 rng(2024);
    std::set<double> values;
    for (int round = 0; round < 20; ++round) {
        MATRIX m;
        fillRandom(m, 100, 1, rng, limit, offset);
        for (int r = 1; r <= 100; ++r) {
            for (int c = 1; c <= 101; ++c) {
                values.insert(m(r, c));
            }
        }
    }
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(*values.begin(), tc.lowest);
    EXPECT_EQ(*values.rbegin(), tc.highest);
    for (double v : values) {
        EXPECT_EQ(v, static_cast<double>(static_cast<int>(v))) << "not whole: " << v;
    }
}

// Ranges for negative n leave out the value that only r == 0 can give.
INSTANTIATE_TEST_SUITE_P(
    Limits, FillRange,
    ::testing::Values(RangeCase{0, 1, 0, 0}, RangeCase{0, 2, 0, 0},
                      RangeCase{3, 1, 0, 3}, RangeCase{3, 2, -3, 3},
                      RangeCase{-1, 1, 0, 0}, RangeCase{-1, 2, 1, 1},
                      RangeCase{-2, 1, 0, 0}, RangeCase{-2, 2, 0, 1},
                      RangeCase{-56, 1, -54, -1}, RangeCase{-56, 2, -54, 55},
                      RangeCase{127, 1, 0, 127}, RangeCase{127, 2, -127, 127},
                      RangeCase{-128, 1, -126, -1}, RangeCase{-128, 2, -126, 127}));

TEST(FillRandom, DrawsRowMajorOverActiveAreaOnly) {
    MATRIX m;
    m.cell.fill(0.5);
    std::mt19937 rng(7);
    std::mt19937 reference(7);
    fillRandom(m, 3, 1, rng, 11, 5);
    for (int r = 1; r <= TMAX; ++r) {
        for (int c = 1; c <= TMAX; ++c) {
            if (r <= 3 && c <= 4) {
                EXPECT_EQ(m(r, c), boundedDraw(reference, 11) - 5) << r << "," << c;
            } else {
                ASSERT_EQ(m(r, c), 0.5) << r << "," << c;
            }
        }
    }
    EXPECT_EQ(rng(), reference());  // exactly twelve draws taken
}

TEST(FillRandom, SizeZeroDrawsNothing) {
    MATRIX m;
    std::mt19937 rng(7);
    std::mt19937 reference(7);
    fillRandom(m, 0, 1, rng, 11, 5);
    EXPECT_TRUE(m.sameBits(MATRIX{}));
    EXPECT_EQ(rng(), reference());
}

}  // namespace
}  // namespace quadrelo
