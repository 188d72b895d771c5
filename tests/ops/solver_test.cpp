#include "ops/solver.hpp"

#include <gtest/gtest.h>

#include "support/matrix_rows.hpp"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "matrix/extended.hpp"

namespace quadrelo {
namespace {

using Rows = testing::MatrixRows;
using testing::setRows;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Bit patterns, so that -0 and +0 differ and the last digit of a root counts.
std::uint64_t bitsOf(double v) {
    std::uint64_t b = 0;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

std::vector<std::uint64_t> bitsOf(const std::vector<double>& values) {
    std::vector<std::uint64_t> bits;
    for (double v : values) bits.push_back(bitsOf(v));
    return bits;
}

// The same, but every NaN reads as one: which NaN a root comes out as is the
// arithmetic's business, not the solver's.
std::vector<std::uint64_t> rootBitsOf(const std::vector<double>& values) {
    std::vector<std::uint64_t> bits;
    for (double v : values) bits.push_back(bitsOf(std::isnan(v) ? kNaN : v));
    return bits;
}

std::vector<double> flatActive(const MATRIX& m, int n) {
    std::vector<double> values;
    for (int r = 1; r <= n; ++r) {
        for (int c = 1; c <= n + 1; ++c) {
            values.push_back(m(r, c));
        }
    }
    return values;
}

std::vector<double> flatRows(const Rows& rows) {
    std::vector<double> values;
    for (const auto& row : rows) {
        values.insert(values.end(), row.begin(), row.end());
    }
    return values;
}

std::vector<double> roots(const SolveResult& r, int n) {
    return {r.X.begin(), r.X.begin() + n};
}

std::string name(SolveOutcome o) {
    switch (o) {
        case SolveOutcome::Unique: return "Unique";
        case SolveOutcome::Infinite: return "Infinite";
        case SolveOutcome::NoSolution: return "NoSolution";
        case SolveOutcome::Empty: return "Empty";
    }
    return "?";
}

struct SolveCase {
    const char* label;
    Rows system;
    SolveOutcome outcome;
    std::vector<double> roots;  // checked bit for bit when the outcome is Unique; NaN matches NaN
    Rows after;                 // the matrix left behind; empty when not pinned
};

void PrintTo(const SolveCase& tc, std::ostream* os) { *os << tc.label; }

class Solve : public ::testing::TestWithParam<SolveCase> {};

TEST_P(Solve, OutcomeRootsAndEliminatedForm) {
    const SolveCase& tc = GetParam();
    const int n = static_cast<int>(tc.system.size());
    auto m = std::make_unique<MATRIX>();
    setRows(*m, tc.system);
    const SolveResult result = solveSystem(*m, n);
    ASSERT_EQ(name(result.outcome), name(tc.outcome));
    if (tc.outcome == SolveOutcome::Unique) {
        EXPECT_EQ(rootBitsOf(roots(result, n)), rootBitsOf(tc.roots))
            << ::testing::PrintToString(roots(result, n)) << " for " << ::testing::PrintToString(tc.roots);
    }
    if (!tc.after.empty()) {
        EXPECT_EQ(bitsOf(flatActive(*m, n)), bitsOf(flatRows(tc.after)));
        EXPECT_EQ(flatActive(*m, n), flatRows(tc.after));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Regular, Solve,
    ::testing::Values(
        SolveCase{"TwoByTwo", {{2, 1, 5}, {1, 3, 10}}, SolveOutcome::Unique, {1, 3}, {{2, 1, 2}, {0, -5, -15}}},
        SolveCase{"ThreeByThree",
                  {{2, 1, 1, 7}, {1, 3, 2, 13}, {1, 1, 3, 12}},
                  SolveOutcome::Unique,
                  {1, 2, 3},
                  {{2, 1, 1, 2}, {0, -5, -3, -10}, {0, 0, 22, 66}}},
        SolveCase{"DependentRows", {{1, 2, 3}, {2, 4, 6}}, SolveOutcome::Infinite, {}, {{1, 2, 3}, {0, 0, 0}}},
        SolveCase{"Contradiction", {{1, 2, 3}, {2, 4, 7}}, SolveOutcome::NoSolution, {}, {{1, 2, 3}, {0, 0, -0.5}}},
        SolveCase{"SingularThree",
                  {{1, 2, 3, 6}, {4, 5, 6, 15}, {7, 8, 9, 24}},
                  SolveOutcome::Infinite, {}, {}},
        SolveCase{"SingularThreeContradiction",
                  {{1, 2, 3, 6}, {4, 5, 6, 15}, {7, 8, 9, 25}},
                  SolveOutcome::NoSolution, {}, {}},
        // Row 3 is 5 x row 1 + 3 x row 2, but rounding leaves its pivot at
        // -2^-52, so one of the infinitely many solutions is reported.
        SolveCase{"NearSingular",
                  {{3, 5, 2, 10}, {6, 5, 1, 12}, {33, 40, 13, 86}},
                  SolveOutcome::Unique, {2, -0.8, 4}, {}},
        SolveCase{"OneUnknown", {{4, 8}}, SolveOutcome::Unique, {2}, {{4, 8}}},
        SolveCase{"OneUnknownZeroCoefficient", {{0, 8}}, SolveOutcome::NoSolution, {}, {{0, 8}}},
        SolveCase{"OneUnknownAllZero", {{0, 0}}, SolveOutcome::Infinite, {}, {{0, 0}}}),
    [](const ::testing::TestParamInfo<SolveCase>& test) { return std::string(test.param.label); });

// Systems whose elimination meets a zero pivot or a zero below a pivot: the
// rows are exchanged or left alone instead of dividing by zero.
INSTANTIATE_TEST_SUITE_P(
    ZeroDivisors, Solve,
    ::testing::Values(
        SolveCase{"AlreadyEliminated", {{1, 1, 3}, {0, 1, 1}}, SolveOutcome::Unique, {2, 1}, {{1, 1, 2}, {0, 1, 1}}},
        SolveCase{"ZeroFirstPivot",
                  {{0, 1, 1, 2}, {1, 0, 0, 1}, {1, 1, 0, 2}},
                  SolveOutcome::Unique, {1, 1, 1}, {}},
        SolveCase{"SwappedPair", {{0, 1, 2}, {1, 0, 3}}, SolveOutcome::Unique, {3, 2}, {{1, 0, 3}, {0, 1, 2}}},
        SolveCase{"ZeroPivotInSecondColumn",
                  {{1, 1, 1, 3}, {1, 1, 2, 4}, {1, 2, 1, 4}},
                  SolveOutcome::Unique, {1, 1, 1}, {}},
        SolveCase{"NoPivotInFirstColumn", {{0, 1, 1}, {0, 2, 2}}, SolveOutcome::Infinite, {}, {{0, 1, 1}, {0, 0, 0}}},
        SolveCase{"NoPivotInFirstColumnContradiction",
                  {{0, 1, 1}, {0, 2, 3}},
                  SolveOutcome::NoSolution, {}, {{0, 1, 1}, {0, 0, -0.5}}},
        SolveCase{"FreeFirstVariableThenContradiction",
                  {{0, 1, 1, 2}, {0, 1, 2, 3}, {0, 2, 3, 6}},
                  SolveOutcome::NoSolution, {}, {{0, 1, 1, 2}, {0, 0, -1, -1}, {0, 0, 0, 1}}},
        SolveCase{"FreeFirstVariableConsistent",
                  {{0, 1, 1, 2}, {0, 1, 2, 3}, {0, 2, 3, 5}},
                  SolveOutcome::Infinite, {}, {}},
        SolveCase{"ZeroMatrixZeroRightHandSides", {{0, 0, 0}, {0, 0, 0}}, SolveOutcome::Infinite, {}, {}},
        SolveCase{"ZeroMatrixOneRightHandSide", {{0, 0, 0}, {0, 0, 4}}, SolveOutcome::NoSolution, {}, {}}),
    [](const ::testing::TestParamInfo<SolveCase>& test) { return std::string(test.param.label); });

TEST(Solve, NearSingularLeavesTinyPivotAndRightHandSide) {
    auto m = std::make_unique<MATRIX>();
    setRows(*m, {{3, 5, 2, 10}, {6, 5, 1, 12}, {33, 40, 13, 86}});
    solveSystem(*m, 3);
    EXPECT_EQ((*m)(3, 3), -std::ldexp(1.0, -52));
    EXPECT_EQ((*m)(3, 4), -std::ldexp(1.0, -50));
}

TEST(Solve, SizeZeroIsEmptyAndTouchesNothing) {
    auto m = std::make_unique<MATRIX>();
    m->cell.fill(3.0);
    const MATRIX before = *m;
    EXPECT_EQ(name(solveSystem(*m, 0).outcome), name(SolveOutcome::Empty));
    EXPECT_TRUE(m->sameBits(before));
}

// A second run finds the matrix already triangular, with the right-hand sides
// reduced by the first run's back substitution, and solves that system:
// 2 x1 + x2 = 2, -5 x2 = -15.
TEST(Solve, SecondRunSolvesTheSystemLeftBehind) {
    auto m = std::make_unique<MATRIX>();
    setRows(*m, {{2, 1, 5}, {1, 3, 10}});
    solveSystem(*m, 2);
    const SolveResult again = solveSystem(*m, 2);
    ASSERT_EQ(name(again.outcome), name(SolveOutcome::Unique));
    EXPECT_EQ(roots(again, 2), (std::vector<double>{-0.5, 3}));
    EXPECT_EQ(flatActive(*m, 2), (std::vector<double>{2, 1, -1, 0, -5, -15}));
}

// Only the n x (n+1) system is read and written.
TEST(Solve, LeavesCellsOutsideTheSystemAlone) {
    auto m = std::make_unique<MATRIX>();
    m->cell.fill(9.0);
    setRows(*m, {{0, 1, 1, 2}, {1, 0, 0, 1}, {1, 1, 0, 2}});
    const MATRIX before = *m;
    solveSystem(*m, 3);
    for (int r = 1; r <= TMAX; ++r) {
        for (int c = 1; c <= TMAX; ++c) {
            if (r > 3 || c > 4) {
                ASSERT_EQ((*m)(r, c), before(r, c)) << r << "," << c;
            }
        }
    }
}

// Infinities and NaN are values like any other: a NaN is not zero, so it can
// stand as a pivot or as a right-hand side that contradicts a zero row, and the
// arithmetic goes on as IEEE gives it.
INSTANTIATE_TEST_SUITE_P(
    NonFinite, Solve,
    ::testing::Values(
        SolveCase{"NaNPivot", {{kNaN, 8}}, SolveOutcome::Unique, {kNaN}, {}},
        SolveCase{"InfinitePivot", {{kInf, 8}}, SolveOutcome::Unique, {0}, {}},
        SolveCase{"InfiniteRightHandSide", {{2, -kInf}}, SolveOutcome::Unique, {-kInf}, {}},
        SolveCase{"NaNAgainstZeroRow", {{0, kNaN}}, SolveOutcome::NoSolution, {}, {}},
        SolveCase{"NaNCarriedIntoZeroRow", {{1, 1, 1}, {1, 1, kNaN}}, SolveOutcome::NoSolution, {}, {}},
        SolveCase{"InfiniteCoefficient", {{kInf, 1, 1}, {1, 1, 2}}, SolveOutcome::Unique, {kNaN, kNaN}, {}},
        SolveCase{"OverflowingElimination",
                  {{1e300, 1, 1}, {1e-300, 1, 2}},
                  SolveOutcome::Unique, {kNaN, kNaN}, {}}),
    [](const ::testing::TestParamInfo<SolveCase>& test) { return std::string(test.param.label); });

// The elimination exactly as the program has always done it, without row
// exchanges; valid only when it meets no zero divisor.
std::vector<double> plainSolve(MATRIX& a, int n) {
    for (int i = 1; i <= n - 1; ++i) {
        for (int j = i + 1; j <= n; ++j) {
            const double divide = static_cast<double>(-ext(a(i, i)) / ext(a(j, i)));
            a(j, i) = 0;
            for (int k = i + 1; k <= n + 1; ++k) {
                a(j, k) = static_cast<double>(ext(divide) * ext(a(j, k)));
                a(j, k) = static_cast<double>(ext(a(i, k)) + ext(a(j, k)));
            }
        }
    }
    std::vector<double> x(static_cast<std::size_t>(n));
    for (int i = n; i >= 1; --i) {
        for (int j = n; j >= i + 1; --j) {
            a(i, n + 1) = static_cast<double>(ext(a(i, n + 1)) - ext(x[static_cast<std::size_t>(j - 1)]) * ext(a(i, j)));
        }
        x[static_cast<std::size_t>(i - 1)] = static_cast<double>(ext(a(i, n + 1)) / ext(a(i, i)));
    }
    return x;
}

// Lower rows are scaled by -pivot / (element below it) at each step, so a row's
// scale grows with the ratio of each pivot to the element just below it. A
// dominant diagonal with a strong first subdiagonal keeps that ratio near 2 and
// the system well conditioned, so a full-size system stays far from overflow.
void wellConditioned(MATRIX& m, int n, std::mt19937_64& rng) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::uniform_real_distribution<double> small(-0.005, 0.005);
    for (int r = 1; r <= n; ++r) {
        for (int c = 1; c <= n; ++c) {
            m(r, c) = r == c ? 4.0 + unit(rng) : c == r - 1 ? 2.0 + unit(rng) : small(rng);
        }
        m(r, n + 1) = 10.0 * (unit(rng) - 0.5);
    }
}

// Dense values of either sign, none near zero; fine for small sizes.
void denseGeneric(MATRIX& m, int n, std::mt19937_64& rng) {
    std::uniform_real_distribution<double> dist(0.5, 10.0);
    std::bernoulli_distribution negative(0.5);
    for (int r = 1; r <= n; ++r) {
        for (int c = 1; c <= n + 1; ++c) {
            const double v = dist(rng);
            m(r, c) = negative(rng) ? -v : v;
        }
    }
}

// On systems that never meet a zero divisor, the exchanges and skips must not
// change a single bit of the roots or of the matrix left behind.
TEST(Solve, RegularSystemsAreBitExactWithPlainElimination) {
    std::mt19937_64 rng(4242);
    for (int n : {1, 2, 3, 4, 5, 8, 13, 30, 100}) {
        for (int trial = 0; trial < 6; ++trial) {
            auto mine = std::make_unique<MATRIX>();
            if (trial % 2 == 0 && n <= 13) {
                denseGeneric(*mine, n, rng);
            } else {
                wellConditioned(*mine, n, rng);
            }
            auto reference = std::make_unique<MATRIX>(*mine);
            const std::vector<double> expected = plainSolve(*reference, n);
            const SolveResult result = solveSystem(*mine, n);
            ASSERT_EQ(name(result.outcome), name(SolveOutcome::Unique)) << "n=" << n;
            for (double x : expected) {
                ASSERT_TRUE(std::isfinite(x)) << "n=" << n << " trial " << trial << ": not a meaningful case";
            }
            ASSERT_EQ(bitsOf(roots(result, n)), bitsOf(expected)) << "n=" << n << " trial " << trial;
            ASSERT_TRUE(mine->sameBits(*reference)) << "n=" << n << " trial " << trial;
        }
    }
}

// A full-size system with a known solution comes back close to it.
TEST(Solve, FullSizeSystemRecoversItsSolution) {
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    auto m = std::make_unique<MATRIX>();
    wellConditioned(*m, 100, rng);
    std::vector<double> solution(100);
    for (double& s : solution) {
        s = dist(rng);
    }
    for (int r = 1; r <= 100; ++r) {
        EXTENDED rhs = 0;
        for (int c = 1; c <= 100; ++c) {
            rhs = rhs + ext((*m)(r, c)) * ext(solution[static_cast<std::size_t>(c - 1)]);
        }
        (*m)(r, 101) = static_cast<double>(rhs);
    }
    const SolveResult result = solveSystem(*m, 100);
    ASSERT_EQ(name(result.outcome), name(SolveOutcome::Unique));
    for (std::size_t k = 0; k < 100; ++k) {
        EXPECT_NEAR(result.X[k], solution[k], 1e-12) << "X" << k + 1;
    }
}

}  // namespace
}  // namespace quadrelo
