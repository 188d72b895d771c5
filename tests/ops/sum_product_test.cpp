#include "ops/sum_product.hpp"

#include <gtest/gtest.h>

#include "support/matrix_rows.hpp"

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "matrix/extended.hpp"

namespace quadrelo {
namespace {

using Rows = testing::MatrixRows;
using testing::getRows;
using testing::setRows;

constexpr double kInf = std::numeric_limits<double>::infinity();

// The three slots as the program holds them; too large for a test's stack.
struct Slots : ::testing::Test {
    std::unique_ptr<MATRIX> a = std::make_unique<MATRIX>();
    std::unique_ptr<MATRIX> b = std::make_unique<MATRIX>();
    std::unique_ptr<MATRIX> out = std::make_unique<MATRIX>();
};

using Sum = Slots;
using Product = Slots;

TEST_F(Sum, AddsActiveAreaAndLeavesTheRest) {
    setRows(*a, {{1, 2}, {3, 4}});
    setRows(*b, {{10, 20}, {30, 40}});
    out->cell.fill(-9.0);
    addActive(*a, *b, *out, 2, 0);
    for (int r = 1; r <= TMAX; ++r) {
        for (int c = 1; c <= TMAX; ++c) {
            if (r > 2 || c > 2) {
                ASSERT_EQ((*out)(r, c), -9.0) << r << "," << c;
            }
        }
    }
    EXPECT_EQ(getRows(*out, 2, 2), (Rows{{11, 22}, {33, 44}}));
    // the result becomes the first operand of the next sum
    *a = *out;
    addActive(*a, *b, *out, 2, 0);
    EXPECT_EQ(getRows(*out, 2, 2), (Rows{{21, 42}, {63, 84}}));
}

TEST_F(Sum, EquationModeAddsRightHandSides) {
    setRows(*a, {{1, 2, 100}, {3, 4, 200}});
    setRows(*b, {{5, 6, 300}, {7, 8, 400}});
    addActive(*a, *b, *out, 2, 1);
    EXPECT_EQ(getRows(*out, 2, 3), (Rows{{6, 8, 400}, {10, 12, 600}}));
}

// 1 + (2^-53 + 2^-105) is just above a tie in binary64, but the 64-bit sum is
// the tie itself, which then goes to the even 1.
TEST_F(Sum, SumIsFormedWithSixtyFourBitSignificand) {
    const double tiny = std::ldexp(1.0, -53) + std::ldexp(1.0, -105);
    (*a)(1, 1) = 1.0;
    (*b)(1, 1) = tiny;
    addActive(*a, *b, *out, 1, 0);
    EXPECT_EQ((*out)(1, 1), 1.0);
}

TEST_F(Sum, OverflowGivesInfinityAndOpposedInfinitiesNaN) {
    setRows(*a, {{1e308, kInf}});
    setRows(*b, {{1e308, -kInf}});
    addActive(*a, *b, *out, 1, 1);
    EXPECT_EQ((*out)(1, 1), kInf);
    EXPECT_TRUE(std::isnan((*out)(1, 2)));
}

TEST_F(Product, MultipliesAndDependsOnOperandsAlone) {
    setRows(*a, {{1, 2}, {3, 4}});
    setRows(*b, {{5, 6}, {7, 8}});
    out->cell.fill(1000.0);
    multiplySquare(*a, *b, *out, 2);
    EXPECT_EQ(getRows(*out, 2, 2), (Rows{{19, 22}, {43, 50}}));
    *a = *out;
    multiplySquare(*a, *b, *out, 2);
    EXPECT_EQ(getRows(*out, 2, 2), (Rows{{249, 290}, {565, 658}}));
}

TEST_F(Product, LeavesExtraColumnAndRestOfResultUntouched) {
    setRows(*a, {{1, 2, 100}, {3, 4, 200}});
    setRows(*b, {{5, 6, 300}, {7, 8, 400}});
    setRows(*out, {{0, 0, 400}, {0, 0, 600}, {55, 56, 57}});
    multiplySquare(*a, *b, *out, 2);
    EXPECT_EQ(getRows(*out, 3, 3), (Rows{{19, 22, 400}, {43, 50, 600}, {55, 56, 57}}));
}

// The columns are computed eight at a time and then one at a time; at every
// size around a block's end the column after the square stays as it was,
// although both operands hold values there.
TEST_F(Product, NoSizeWritesTheColumnAfterTheSquare) {
    a->cell.fill(1.0);
    b->cell.fill(2.0);
    for (int n = 1; n <= 25; ++n) {
        out->cell.fill(-0.5);
        multiplySquare(*a, *b, *out, n);
        for (int r = 1; r <= n + 1; ++r) {
            ASSERT_EQ((*out)(r, n + 1), -0.5) << "size " << n << ", row " << r;
        }
        ASSERT_EQ((*out)(n, n), 2.0 * n) << "size " << n;
        ASSERT_EQ((*out)(n + 1, 1), -0.5) << "size " << n;
    }
}

TEST_F(Product, SizeZeroWritesNothing) {
    a->cell.fill(2.0);
    b->cell.fill(3.0);
    out->cell.fill(4.0);
    const MATRIX before = *out;
    multiplySquare(*a, *b, *out, 0);
    EXPECT_TRUE(out->sameBits(before));
}

// (1 + 2^-29)(1 + 2^-24 + 2^-40) is just above a tie in binary64; its 64-bit
// rounding is the tie itself, which goes to the even neighbour below.
// Checked at size 1 and at a size whose columns are computed several at a time.
TEST_F(Product, ProductIsFormedWithSixtyFourBitSignificand) {
    const double x = 1.0 + std::ldexp(1.0, -29);
    const double y = 1.0 + std::ldexp(1.0, -24) + std::ldexp(1.0, -40);
    const double expected = 1.0 + std::ldexp(1.0, -24) + std::ldexp(1.0, -29) + std::ldexp(1.0, -40);
    ASSERT_NE(expected, x * y);  // binary64 arithmetic would round the other way
    for (int n : {1, 9}) {
        (*a)(n, 1) = x;
        for (int j = 1; j <= n; ++j) {
            (*b)(1, j) = y;
        }
        multiplySquare(*a, *b, *out, n);
        for (int j = 1; j <= n; ++j) {
            EXPECT_EQ((*out)(n, j), expected) << "n=" << n << " column " << j;
        }
    }
}

// Every partial sum is stored as binary64: with the 64-bit accumulator kept,
// 1e16 + 1 - 1e16 would be 1, stored after each step it is 0.
TEST_F(Product, PartialSumsAreStoredAfterEveryStep) {
    setRows(*a, {{1e16, 1, -1e16}, {0, 0, 0}, {0, 0, 0}});
    setRows(*b, {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}});
    multiplySquare(*a, *b, *out, 3);
    EXPECT_EQ((*out)(1, 1), 0.0);
}

TEST_F(Product, OverflowGivesInfinityAndOpposedInfinitiesNaN) {
    // row 1 overflows once stored; row 2 meets inf + (-inf)
    setRows(*a, {{1e200, 1}, {kInf, -kInf}});
    setRows(*b, {{1e200, 0}, {1, 0}});
    multiplySquare(*a, *b, *out, 2);
    EXPECT_EQ((*out)(1, 1), kInf);
    EXPECT_TRUE(std::isnan((*out)(2, 1)));
}

TEST_F(Product, ResultMayBeOneOfTheOperands) {
    setRows(*a, {{1, 2}, {3, 4}});
    setRows(*b, {{5, 6}, {7, 8}});
    (*a)(1, 3) = 77.0;
    MATRIX square = *b;
    multiplySquare(*a, *b, *a, 2);
    EXPECT_EQ(getRows(*a, 2, 3), (Rows{{19, 22, 77}, {43, 50, 0}}));
    multiplySquare(square, square, square, 2);
    EXPECT_EQ(getRows(square, 2, 2), (Rows{{67, 78}, {91, 106}}));
}

TEST_F(Product, FullSizeMatchesExtendedReference) {
    std::mt19937_64 rng(77);
    std::uniform_real_distribution<double> dist(-1000.0, 1000.0);
    for (double& v : a->cell) {
        v = dist(rng);
    }
    for (double& v : b->cell) {
        v = dist(rng);
    }
    multiplySquare(*a, *b, *out, 100);
    for (int i = 1; i <= 100; ++i) {
        for (int j = 1; j <= 100; ++j) {
            double expected = 0.0;
            for (int k = 1; k <= 100; ++k) {
                const EXTENDED step = static_cast<EXTENDED>(expected) +
                                      static_cast<EXTENDED>((*a)(i, k)) * static_cast<EXTENDED>((*b)(k, j));
                expected = static_cast<double>(step);
            }
            ASSERT_EQ((*out)(i, j), expected) << i << "," << j;
        }
    }
}

}  // namespace
}  // namespace quadrelo
