/*
 * Checks transposeActive, rotateClockwise and rotateCounterclockwise on a MATRIX, addressed from 1
 * as m(row, col) up to TMAX, through the setRows and getRows helpers. Small hand-made grids give
 * readable expectations, and sweeps over every size from 0 to 100 compare each cell of the whole
 * store against the definition. sameBits checks that repeated or opposite operations bring back
 * exactly the starting bits.
 */
#include <gtest/gtest.h>

#include "support/matrix_rows.hpp"

#include <random>
#include <vector>

#include "ops/rotation.hpp"
#include "ops/transpose.hpp"

namespace quadrelo {
namespace {

using Rows = testing::MatrixRows;
using testing::getRows;
using testing::setRows;

// Distinct values everywhere, so any misplaced cell shows.
MATRIX numbered() {
    MATRIX m;
    for (std::size_t i = 0; i < m.cell.size(); ++i) {
        // Each cell gets its own value, exactly representable as a double, so exact equality can
        // tell every cell apart.
        m.cell[i] = static_cast<double>(i) + 0.25;
    }
    return m;
}

TEST(Transpose, MirrorsSquare) {
    MATRIX m;
    setRows(m, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    transposeActive(m, 3, 0);
    EXPECT_EQ(getRows(m, 3, 3), (Rows{{1, 4, 7}, {2, 5, 8}, {3, 6, 9}}));
}

TEST(Transpose, EquationModeParksRightHandSidesInNextRow) {
    MATRIX m;
    setRows(m, {{1, 2, 3, 10}, {4, 5, 6, 20}, {7, 8, 9, 30}, {0, 0, 0, 99}});
    const MATRIX start = m;
    transposeActive(m, 3, 1);
    // Column 4 (10, 20, 30) becomes row 4, and row 4's zeros go to column 4. Cell (4,4) keeps 99
    // because a pair needs its first index at most n.
    EXPECT_EQ(getRows(m, 4, 4), (Rows{{1, 4, 7, 0}, {2, 5, 8, 0}, {3, 6, 9, 0}, {10, 20, 30, 99}}));
    transposeActive(m, 3, 1);
    // A transpose is its own inverse, so doing it twice must restore every bit.
    EXPECT_TRUE(m.sameBits(start));
}

TEST(Transpose, OneByOneInEquationModeTradesWithRowTwo) {
    MATRIX m;
    setRows(m, {{5, 8}, {3, 0}});
    transposeActive(m, 1, 1);
    // With n=1 and e=1, only the pair (1,2)/(2,1) qualifies, so 8 and 3 swap and 5 and 0 stay.
    EXPECT_EQ(getRows(m, 2, 2), (Rows{{5, 3}, {8, 0}}));
}

// Only cells (I,J) and (J,I) with I <= n and I < J <= n+e move, at every size,
// and twice restores everything (reaching row 101 at size 100 in equation mode).
TEST(Transpose, MovesExactlyTheMirrorPairsAtEverySize) {
    const MATRIX start = numbered();
    for (int e : {0, 1}) {
        for (int n = 0; n <= 100; ++n) {
            MATRIX m = start;
            transposeActive(m, n, e);
            for (int r = 1; r <= TMAX; ++r) {
                for (int c = 1; c <= TMAX; ++c) {
                    // For example, with n=3 and e=1, (2,4) is an upper cell (2<=3, 4>2, 4<=4),
                    // while (4,4) is neither upper nor lower.
                    const bool upper = r <= n && c > r && c <= n + e;
                    const bool lower = c <= n && r > c && r <= n + e;
                    // A cell in a moved pair takes its mirror's starting value, and every other
                    // cell keeps its own.
                    const double expected = (upper || lower) ? start(c, r) : start(r, c);
                    ASSERT_EQ(m(r, c), expected) << "n=" << n << " e=" << e << " at " << r << "," << c;
                }
            }
            transposeActive(m, n, e);
            ASSERT_TRUE(m.sameBits(start)) << "n=" << n << " e=" << e;
        }
    }
}

struct TurnCase {
    const char* name;
    int n;
    int e;
    bool clockwise;
    Rows before;
    Rows after;
};

class QuarterTurn : public ::testing::TestWithParam<TurnCase> {};

TEST_P(QuarterTurn, TurnsTheSquare) {
    const TurnCase& tc = GetParam();
    MATRIX m;
    setRows(m, tc.before);
    if (tc.clockwise) {
        rotateClockwise(m, tc.n);
    } else {
        rotateCounterclockwise(m, tc.n);
    }
    // Reading n+e columns also checks, in equation mode, that the column right of the square stays
    // put, as EquationMode_R shows with 10, 20, 30.
    EXPECT_EQ(getRows(m, tc.n, tc.n + tc.e), tc.after);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, QuarterTurn,
    ::testing::Values(
        TurnCase{"Four_R", 4, 0, true,
                 {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}},
                 {{13, 9, 5, 1}, {14, 10, 6, 2}, {15, 11, 7, 3}, {16, 12, 8, 4}}},
        TurnCase{"Four_L", 4, 0, false,
                 {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}},
                 {{4, 8, 12, 16}, {3, 7, 11, 15}, {2, 6, 10, 14}, {1, 5, 9, 13}}},
        TurnCase{"Three_R", 3, 0, true, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, {{7, 4, 1}, {8, 5, 2}, {9, 6, 3}}},
        TurnCase{"EquationMode_R", 3, 1, true,
                 {{1, 2, 3, 10}, {4, 5, 6, 20}, {7, 8, 9, 30}},
                 {{7, 4, 1, 10}, {8, 5, 2, 20}, {9, 6, 3, 30}}},
        TurnCase{"One_L", 1, 1, false, {{5, 6}}, {{5, 6}}}),
    [](const ::testing::TestParamInfo<TurnCase>& test) { return std::string(test.param.name); });

// Against the definition of a quarter turn, at every size: the square moves as
// a whole and every other cell of the store stays.
TEST(QuarterTurn, MatchesDefinitionAtEverySize) {
    const MATRIX start = numbered();
    for (int n = 0; n <= 100; ++n) {
        MATRIX cw = start;
        MATRIX ccw = start;
        rotateClockwise(cw, n);
        rotateCounterclockwise(ccw, n);
        for (int r = 1; r <= TMAX; ++r) {
            for (int c = 1; c <= TMAX; ++c) {
                const bool inSquare = r <= n && c <= n;
                // Clockwise, cell (r,c) takes start(n+1-c, r). With n=4, (1,1) takes start(4,1),
                // which is 13, as in Four_R.
                ASSERT_EQ(cw(r, c), inSquare ? start(n + 1 - c, r) : start(r, c)) << "n=" << n << " " << r << "," << c;
                // Counterclockwise, cell (r,c) takes start(c, n+1-r). With n=4, (1,1) takes
                // start(1,4), which is 4, as in Four_L.
                ASSERT_EQ(ccw(r, c), inSquare ? start(c, n + 1 - r) : start(r, c)) << "n=" << n << " " << r << "," << c;
            }
        }
    }
}

TEST(QuarterTurn, FourTurnsOrOneEachWayRestore) {
    // A fixed seed makes every run use the same values.
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> dist(-1e6, 1e6);
    MATRIX start;
    for (double& v : start.cell) {
        v = dist(rng);
    }
    // Size 0 turns nothing, 1 is a single cell, 2 and 7 give even and odd squares, and 100 reaches
    // the edge.
    for (int n : {0, 1, 2, 7, 100}) {
        MATRIX cw = start;
        MATRIX ccw = start;
        MATRIX both = start;
        for (int i = 0; i < 4; ++i) {
            rotateClockwise(cw, n);
            rotateCounterclockwise(ccw, n);
        }
        rotateClockwise(both, n);
        rotateCounterclockwise(both, n);
        // A rotation only moves values, so no rounding can occur and exact bits must return.
        EXPECT_TRUE(cw.sameBits(start)) << n;
        EXPECT_TRUE(ccw.sameBits(start)) << n;
        EXPECT_TRUE(both.sameBits(start)) << n;
    }
}

}  // namespace
}  // namespace quadrelo
