// The matrix display as the menu key "d" shows it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/session.hpp"

namespace quadrelo::testing {
namespace {

using Rows = std::vector<std::string>;

TEST(DisplaySession, StartUpShowsFourRowsOfZerosInWhiteAndWaits) {
    auto s = tallSession();
    s->terminal.keys("d").keys("y");  // the "y" only ends the display's wait
    s->run();
    EXPECT_FALSE(s->program->EQSYS) << "the key after the display must be taken by its wait";
    Session check(80, 120);
    check.terminal.keys("d");
    check.run();
    const std::string zeros = "    0.00     0.00     0.00     0.00";
    EXPECT_EQ(check.commandOutput(), Rows({zeros, zeros, zeros, zeros}));
    // Every value takes nine cells, an eight-wide field with two decimals and a blank after it;
    // the 36 cells checked include the fourth value's trailing blank, which also takes the
    // element's colour.
    EXPECT_EQ(check.attrs(kOutputRow, 1, 36), std::vector<std::uint8_t>(36, attrOf(WHITE)));
    // The cursor ends on the line after the last matrix row.
    EXPECT_EQ(check.window().row(), kOutputRow + 4);
}

TEST(DisplaySession, EquationModeRowWithSeparatorAndColoursBySign) {
    auto s = tallSession();
    s->program->MAX = 2;
    s->program->EQSYS = true;
    s->program->MAT1(1, 1) = 1;
    s->program->MAT1(1, 2) = -2;
    s->program->MAT1(1, 3) = 3;
    s->terminal.keys("d");
    s->run();
    const Rows out = s->commandOutput();
    ASSERT_EQ(out.size(), 2u);
    // In equation mode the last column is set off by a bar and printed in a wider field after it.
    EXPECT_EQ(out[0], "    1.00    -2.00 |      3.00");
    EXPECT_EQ(out[1], "    0.00     0.00 |      0.00");
    // Each element's value and trailing blank take its colour, so the blank after -2.00 is red;
    // the three yellow cells are the bar and the two blanks after it, leaving the right-hand 3.00
    // its own nine green cells.
    const auto G = attrOf(GREEN), R = attrOf(RED), Y = attrOf(YELLOW);
    std::vector<std::uint8_t> expected;
    for (int i = 0; i < 9; ++i) expected.push_back(G);
    for (int i = 0; i < 9; ++i) expected.push_back(R);
    for (int i = 0; i < 3; ++i) expected.push_back(Y);
    for (int i = 0; i < 9; ++i) expected.push_back(G);
    EXPECT_EQ(s->attrs(kOutputRow, 1, 30), expected);
}

TEST(DisplaySession, ColourFollowsTheValueNotItsText) {
    auto s = tallSession();
    s->program->MAX = 1;
    s->program->MAT1(1, 1) = -0.004;
    s->terminal.keys("d");
    s->run();
    EXPECT_EQ(s->commandOutput(), Rows({"   -0.00"}));
    EXPECT_EQ(s->window().at(5, kOutputRow).attr, attrOf(RED));

    // Negative zero prints the same -0.00 as -0.004, but it compares equal to zero, so it is
    // white, not red.
    auto z = tallSession();
    z->program->MAX = 1;
    z->program->MAT1(1, 1) = -0.0;
    z->terminal.keys("d");
    z->run();
    EXPECT_EQ(z->commandOutput(), Rows({"   -0.00"}));
    EXPECT_EQ(z->window().at(5, kOutputRow).attr, attrOf(WHITE));
}

TEST(DisplaySession, NotANumberIsShownAsNanInWhite) {
    auto s = tallSession();
    s->program->MAX = 2;
    s->program->MAT1(1, 1) = std::numeric_limits<double>::quiet_NaN();
    s->program->MAT1(1, 2) = std::numeric_limits<double>::infinity();
    s->program->MAT1(2, 1) = -std::numeric_limits<double>::infinity();
    s->terminal.keys("d");
    s->run();
    // NaN is written as Nan and infinities with an explicit sign, each in the eight-wide field;
    // NaN has no sign, so it stays white while +Inf is green and -Inf red.
    EXPECT_EQ(s->commandOutput(), Rows({"     Nan     +Inf", "    -Inf     0.00"}));
    EXPECT_EQ(s->window().at(8, kOutputRow).attr, attrOf(WHITE));
    EXPECT_EQ(s->window().at(17, kOutputRow).attr, attrOf(GREEN));
    EXPECT_EQ(s->window().at(8, kOutputRow + 1).attr, attrOf(RED));
}

TEST(DisplaySession, WideValueShiftsTheRestOfItsRow) {
    auto s = tallSession();
    s->program->MAX = 2;
    s->program->MAT1(1, 1) = 10000000;
    s->program->MAT1(1, 2) = 5;
    s->terminal.keys("d");
    s->run();
    // A value wider than eight characters is not cut; it pushes the rest of its row right, and
    // 5.00 follows after the usual blank.
    EXPECT_EQ(s->commandOutput(), Rows({"10000000.00     5.00", "    0.00     0.00"}));
}

TEST(DisplaySession, SizeZeroWritesNothingButStillWaits) {
    auto s = tallSession();
    s->program->MAX = 0;
    s->terminal.keys("d").keys("y");
    s->run();
    // The "y" is still taken by the display's wait with nothing shown, so EQSYS stays false.
    EXPECT_FALSE(s->program->EQSYS);
    auto t = tallSession();
    t->program->MAX = 0;
    t->terminal.keys("d");
    t->run();
    EXPECT_EQ(t->commandOutput(), Rows{});
    // With nothing written the cursor stays on the output row.
    EXPECT_EQ(t->window().row(), kOutputRow);
}

TEST(DisplaySession, RowWiderThanTheWindowContinuesOnTheNextLine) {
    auto s = tallSession();
    s->program->MAX = 9;  // nine elements of nine characters: 81 > 80
    s->terminal.keys("d");
    s->run();
    const Rows out = s->commandOutput();
    ASSERT_GE(out.size(), 2u);
    EXPECT_EQ(out[0].size(), 80u);
    EXPECT_EQ(out[1], "");  // the ninth element's trailing blank wrapped alone
    EXPECT_EQ(out.size(), 17u);  // two screen rows per matrix row; the last blank one is trimmed
}

}  // namespace
}  // namespace quadrelo::testing
