// The solver's screens, through the menu key "k".
#include <gtest/gtest.h>

#include "support/session.hpp"

namespace quadrelo::testing {
namespace {

using Rows = std::vector<std::string>;

// Builds an equation-mode session of size n whose first matrix holds the given rows, presses the
// solver key "k" once and returns the session after its run so that tests can read what the
// command printed. It uses a tall session, and the matrix is 1-based. Each inner list is one
// equation: its n coefficients, then its right side in column n + 1.
std::unique_ptr<Session> solving(int n, std::initializer_list<std::initializer_list<double>> rows) {
    auto s = tallSession();
    s->program->MAX = n;
    s->program->EQSYS = true;
    int r = 1;
    for (const auto& row : rows) {
        int c = 1;
        // The post-increment fills columns 1, 2, … in order, so {2, 1, 1, 7} at size 3 puts 7 in
        // column 4.
        for (double v : row) s->program->MAT1(r, c++) = v;
        ++r;
    }
    // The solver key is the only key queued before the run.
    s->terminal.keys("k");
    s->run();
    return s;
}

TEST(SolverSession, UniqueSolutionListsTheRoots) {
    const auto s = solving(3, {{2, 1, 1, 7}, {1, 3, 2, 13}, {1, 1, 3, 12}});
    EXPECT_EQ(s->commandOutput(), Rows({"", "", "Korene sustavy rovnic", "X1:  1.0000000000000000E+000",
                                        "X2:  2.0000000000000000E+000", "X3:  3.0000000000000000E+000"}));
}

// The expectation pins the exact printed digits, so -0.8 shows its double rounding as
// -8.0000000000000004E-001.
TEST(SolverSession, NearSingularSystemIsSolvedAsWritten) {
    const auto s = solving(3, {{3, 5, 2, 10}, {6, 5, 1, 12}, {33, 40, 13, 86}});
    EXPECT_EQ(s->commandOutput(), Rows({"", "", "Korene sustavy rovnic", "X1:  2.0000000000000000E+000",
                                        "X2: -8.0000000000000004E-001", "X3:  4.0000000000000000E+000"}));
}

// The coefficient rows are proportional here: a right side in the same ratio gives infinitely many
// solutions, and any other ratio gives none. The zero first column case asks for y = 1 and 2y = 3,
// which no y meets.
TEST(SolverSession, SingularSystemsShowOnlyTheirMessage) {
    const auto inf = solving(2, {{1, 2, 3}, {2, 4, 6}});
    EXPECT_EQ(inf->commandOutput(), Rows({"", "Sustava ma nekonecne vela rieseni"}));
    const auto none = solving(2, {{1, 2, 3}, {2, 4, 7}});
    EXPECT_EQ(none->commandOutput(), Rows({"", "Sustava nema riesenie"}));
    const auto zeroColumn = solving(2, {{0, 1, 1}, {0, 2, 3}});
    EXPECT_EQ(zeroColumn->commandOutput(), Rows({"", "Sustava nema riesenie"}));
}

TEST(SolverSession, ZeroPivotNeedsARowExchangeNotADivisionByZero) {
    const auto s = solving(3, {{0, 1, 1, 2}, {1, 0, 0, 1}, {1, 1, 0, 2}});
    EXPECT_EQ(s->commandOutput(), Rows({"", "", "Korene sustavy rovnic", "X1:  1.0000000000000000E+000",
                                        "X2:  1.0000000000000000E+000", "X3:  1.0000000000000000E+000"}));
}

TEST(SolverSession, SizeZeroShowsTheHeaderWithoutRoots) {
    const auto s = solving(0, {});
    EXPECT_EQ(s->commandOutput(), Rows({"", "", "Korene sustavy rovnic"}));
}

TEST(SolverSession, RefusesOutsideEquationModeAndLeavesTheMatrix) {
    auto s = tallSession();
    s->program->MAT1(1, 1) = 3;
    // A copy taken before the run is compared bit for bit afterwards, so any write to the matrix
    // fails the test, even one that leaves every value equal.
    const MATRIX before = s->program->MAT1;
    s->terminal.keys("k");
    s->run();
    EXPECT_EQ(s->commandOutput(), Rows({"Nie je nastavena sustava rovnic!"}));
    EXPECT_TRUE(s->program->MAT1.sameBits(before));
}

TEST(SolverSession, TheMatrixKeepsItsEliminatedForm) {
    auto s = presetSession({.size = 2, .equations = true});
    s->program->MAT1(1, 1) = 2;
    s->program->MAT1(1, 2) = 1;
    s->program->MAT1(1, 3) = 5;
    s->program->MAT1(2, 1) = 1;
    s->program->MAT1(2, 2) = 3;
    s->program->MAT1(2, 3) = 10;
    s->terminal.keys("k").keys("q").keys("d");
    s->run();
    // The matrix stays as the elimination left it; row 2 becomes row 1 minus twice row 2, which is
    // (2 - 2, 1 - 6, 5 - 20) = (0, -5, -15).
    EXPECT_EQ(s->commandOutput(), Rows({"    2.00     1.00 |      2.00", "    0.00    -5.00 |    -15.00"}));
}

}  // namespace
}  // namespace quadrelo::testing
