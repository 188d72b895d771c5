// The matrix display as the menu key "d" shows it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/session.hpp"
#include "support/styled_screen.hpp"

namespace quadrelo::testing {
namespace {

using Rows = std::vector<std::string>;

TEST(DisplaySession, StartUpShowsFourRowsOfZerosInWhiteAndWaits) {
    auto s = tallSession();
    // The first session checks only that "y" was taken by the display's wait, leaving EQSYS off;
    // the second session stops inside the wait so the screen can be read.
    s->terminal.keys("d").keys("y");  // the "y" only ends the display's wait
    s->run();
    EXPECT_FALSE(s->program->EQSYS) << "the key after the display must be taken by its wait";
    Session check(80, 120);
    check.terminal.keys("d");
    check.run();
    const std::string zeros = "    {white}0.00     0.00     0.00     0.00";
    // The four rows of the default 4×4 are followed by a blank row, and the cursor waits on that
    // blank row.
    EXPECT_EQ(styledRows(check.window(), kOutputRow, kOutputRow + 4), Rows({zeros, zeros, zeros, zeros, ""}));
    EXPECT_EQ(check.window().row(), kOutputRow + 4);
}

TEST(DisplaySession, EquationModeRowWithSeparatorAndColoursBySign) {
    // In equation mode a size-2 matrix shows three columns, the third after " | "; the preset
    // fills only the first row, and the second stays zero.
    auto s = presetSession({.size = 2, .equations = true, .mat1 = {{1, -2, 3}}});
    s->terminal.keys("d");
    s->run();
    EXPECT_EQ(s->commandOutput(), Rows({"    1.00    -2.00 |      3.00", "    0.00     0.00 |      0.00"}));
    EXPECT_EQ(styledRows(s->window(), kOutputRow, kOutputRow + 1),
              Rows({"    {green}1.00    {red}-2.00 {yellow}|      {green}3.00",
                    "    {white}0.00     0.00 {yellow}|      {white}0.00"}));
    // The separator's blanks are yellow too: " | " is one text.
    EXPECT_EQ(s->window().at(19, kOutputRow).attr, attr::of(YELLOW));
}

// -0.004 prints as -0.00 but is red because it is below zero; -0.0 prints the same text but equals
// zero, so it is white.
TEST(DisplaySession, ColourFollowsTheValueNotItsText) {
    auto s = presetSession({.size = 1});
    s->program->MAT1(1, 1) = -0.004;
    s->terminal.keys("d");
    s->run();
    EXPECT_EQ(s->commandOutput(), Rows({"   -0.00"}));
    EXPECT_EQ(styledRow(s->window(), kOutputRow), "   {red}-0.00");

    auto z = presetSession({.size = 1});
    z->program->MAT1(1, 1) = -0.0;
    z->terminal.keys("d");
    z->run();
    EXPECT_EQ(styledRow(z->window(), kOutputRow), "   {white}-0.00");
}

// The three special values get the same field as numbers: NaN in white, +Inf in green, -Inf in
// red.
TEST(DisplaySession, NotANumberIsShownAsNanInWhite) {
    auto s = presetSession({.size = 2});
    s->program->MAT1(1, 1) = std::numeric_limits<double>::quiet_NaN();
    s->program->MAT1(1, 2) = std::numeric_limits<double>::infinity();
    s->program->MAT1(2, 1) = -std::numeric_limits<double>::infinity();
    s->terminal.keys("d");
    s->run();
    EXPECT_EQ(styledRows(s->window(), kOutputRow, kOutputRow + 1),
              Rows({"     {white}Nan     {green}+Inf", "    {red}-Inf     {white}0.00"}));
}

// A value wider than its field is never cut; the field grows, and the next element moves right by
// the overflow.
TEST(DisplaySession, WideValueShiftsTheRestOfItsRow) {
    auto s = presetSession({.size = 2});
    s->program->MAT1(1, 1) = 10000000;
    s->program->MAT1(1, 2) = 5;
    s->terminal.keys("d");
    s->run();
    EXPECT_EQ(s->commandOutput(), Rows({"10000000.00     5.00", "    0.00     0.00"}));
}

// With size zero nothing is written and the cursor stays at kOutputRow, yet "y" still goes to the
// display's wait and not to the menu.
TEST(DisplaySession, SizeZeroWritesNothingButStillWaits) {
    auto s = presetSession({.size = 0});
    s->terminal.keys("d").keys("y");
    s->run();
    EXPECT_FALSE(s->program->EQSYS);
    auto t = presetSession({.size = 0});
    t->terminal.keys("d");
    t->run();
    EXPECT_EQ(t->commandOutput(), Rows{});
    EXPECT_EQ(t->window().row(), kOutputRow);
}

TEST(DisplaySession, RowWiderThanTheWindowContinuesOnTheNextLine) {
    auto s = tallSession();
    s->program->MAX = 9;  // nine elements of nine characters: 81 > 80
    s->terminal.keys("d");
    s->run();
    // Each of the nine matrix rows fills 80 columns and then puts one blank on the next line, so
    // every matrix row takes two screen rows.
    const Rows out = s->commandOutput();
    ASSERT_GE(out.size(), 2u);
    EXPECT_EQ(out[0].size(), 80u);
    EXPECT_EQ(out[1], "");  // the ninth element's trailing blank wrapped alone
    EXPECT_EQ(out.size(), 17u);  // two screen rows per matrix row; the last blank one is trimmed
}

}  // namespace
}  // namespace quadrelo::testing
