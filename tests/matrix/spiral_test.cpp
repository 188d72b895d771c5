/*
 * Checks fillSpiral, which numbers an n by n+e block of a MATRIX clockwise from its top-left cell.
 * Fixed examples compare the whole block, a size-zero call must leave the matrix unchanged, and a
 * sweep of n from 0 to 100 in both modes checks that each number appears once and no outside cell
 * is written.
 */
#include "matrix/spiral.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace quadrelo {
namespace {

using Rows = std::vector<std::vector<double>>;

// Copies rows 1..n and columns 1..n+e through the 1-based accessor into nested vectors, so
// EXPECT_EQ can compare and print the block whole.
Rows activeRows(const MATRIX& m, int n, int e) {
    Rows rows;
    for (int r = 1; r <= n; ++r) {
        std::vector<double> row;
        for (int c = 1; c <= n + e; ++c) {
            row.push_back(m(r, c));
        }
        rows.push_back(row);
    }
    return rows;
}

struct SpiralCase {
    int n;
    int e;
    Rows expected;
};

class SpiralLayout : public ::testing::TestWithParam<SpiralCase> {};

TEST_P(SpiralLayout, WindsClockwiseFromTopLeft) {
    const SpiralCase& tc = GetParam();
    MATRIX m;
    fillSpiral(m, tc.n, tc.e);
    EXPECT_EQ(activeRows(m, tc.n, tc.e), tc.expected);
}

// With e = 1 the block gains a column: for n = 2 the walk runs 1, 2, 3 along the top, down to 4,
// then left to 5 and 6, giving {1,2,3} and {6,5,4}.
INSTANTIATE_TEST_SUITE_P(
    Examples, SpiralLayout,
    ::testing::Values(
        SpiralCase{4, 0, {{1, 2, 3, 4}, {12, 13, 14, 5}, {11, 16, 15, 6}, {10, 9, 8, 7}}},
        SpiralCase{3, 1, {{1, 2, 3, 4}, {10, 11, 12, 5}, {9, 8, 7, 6}}},
        SpiralCase{1, 0, {{1}}},
        SpiralCase{1, 1, {{1, 2}}},
        SpiralCase{2, 1, {{1, 2, 3}, {6, 5, 4}}},
        SpiralCase{5, 0,
                   {{1, 2, 3, 4, 5},
                    {16, 17, 18, 19, 6},
                    {15, 24, 25, 20, 7},
                    {14, 23, 22, 21, 8},
                    {13, 12, 11, 10, 9}}}));

TEST(Spiral, SizeZeroChangesNothing) {
    for (int e : {0, 1}) {
        MATRIX m;
        // Every cell starts as -7 and is compared with a saved copy afterwards, so any write by
        // the call fails.
        m.cell.fill(-7.0);
        const MATRIX before = m;
        fillSpiral(m, 0, e);
        EXPECT_TRUE(m.sameBits(before)) << "e=" << e;
    }
}

// Every active cell gets exactly one of 1..n(n+e), and the cells outside the
// active area keep their marker, for every size in both modes. A walk that
// visits a cell twice leaves a gap elsewhere, which shows up as a missing number.
TEST(Spiral, CoversActiveAreaExactlyOnceForEverySize) {
    for (int e : {0, 1}) {
        for (int n = 0; n <= 100; ++n) {
            MATRIX m;
            m.cell.fill(-1.0);
            fillSpiral(m, n, e);
            const int cells = n * (n + e);
            // Indexed by the number itself, so slot 0 stays unused; for n = 3, e = 1 that is 13
            // slots.
            std::vector<int> seen(static_cast<std::size_t>(cells) + 1, 0);
            bool outsideIntact = true;
            // Scans the whole TMAX by TMAX grid, so a stray write past row n or column n+e clears
            // outsideIntact.
            for (int r = 1; r <= TMAX; ++r) {
                for (int c = 1; c <= TMAX; ++c) {
                    const double v = m(r, c);
                    if (r <= n && c <= n + e) {
                        ASSERT_GE(v, 1.0) << "n=" << n << " e=" << e << " at " << r << "," << c;
                        ASSERT_LE(v, cells) << "n=" << n << " e=" << e;
                        ++seen[static_cast<std::size_t>(v)];
                    } else if (v != -1.0) {
                        outsideIntact = false;
                    }
                }
            }
            EXPECT_TRUE(outsideIntact) << "n=" << n << " e=" << e;
            for (int i = 1; i <= cells; ++i) {
                ASSERT_EQ(seen[static_cast<std::size_t>(i)], 1) << "n=" << n << " e=" << e << " number " << i;
            }
        }
    }
}

}  // namespace
}  // namespace quadrelo
