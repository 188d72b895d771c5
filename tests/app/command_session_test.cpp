// One scripted session per command, each asserting the whole output the
// command leaves below the menu, colours where they carry meaning.
#include <gtest/gtest.h>

#include <set>

#include "console/exit_status.hpp"
#include "console/failure.hpp"
#include "support/matrix_rows.hpp"
#include "support/session.hpp"
#include "support/styled_screen.hpp"

namespace quadrelo::testing {
namespace {

using Rows = std::vector<std::string>;

TEST(GeneratorSession, WrongChoiceKeyBringsBothLinesBackThenDrawsInRange) {
    auto s = tallSession();
    // "c" opens the generator; "3" and then Enter are not choices, so each brings both choice
    // lines back; "1" picks the signed range and "3\r" gives n.
    s->terminal.keys("c").keys("3").keys("\r").keys("1").keys("3\r");
    s->run();
    const Rows out = s->commandOutput();
    // Twelve rows: three pairs of choice lines, the prompt, the echoed n and the four rows of the
    // default 4×4 matrix.
    ASSERT_EQ(out.size(), 12u);
    for (int i = 0; i < 6; i += 2) {
        EXPECT_EQ(out[static_cast<std::size_t>(i)], "1) Generovat od (-)n po n");
        EXPECT_EQ(out[static_cast<std::size_t>(i + 1)], "2) Generovat od    0 po n");
    }
    EXPECT_EQ(out[6], "Zadaj \"n\".");
    EXPECT_EQ(out[7], "3");
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 4; ++c) {
            const double v = s->program->MAT1(r, c);
            // Choice "1" with n = 3 must give only whole numbers from -3 to 3.
            EXPECT_TRUE(v >= -3 && v <= 3 && v == static_cast<int>(v)) << v;
        }
    // SEL ends holding the accepted choice, not the rejected "3" or Enter.
    EXPECT_EQ(s->program->SEL, '1');
}

// Every element of a generated matrix is a draw, so a preset value that no
// draw can give shows whether generation reached each cell.
constexpr double kUntouched = 1000;

// Builds a size×size matrix with every cell set to value, in the form presets take and getRows
// returns for comparison.
MatrixRows filled(int size, double value) {
    return MatrixRows(static_cast<std::size_t>(size), std::vector<double>(static_cast<std::size_t>(size), value));
}

// The random source is seeded from the tick, so one tick gives one matrix:
// these are the rows drawn at tick 777, with their colours by sign.
TEST(GeneratorSession, DrawsThePinnedRowsForATick) {
    struct Case {
        const char* key;
        const char* typed;
        int size;
        Rows shown;
    };
    // In the rows, a colour marker appears only where the colour changes: red for negatives, green
    // for positives, white for zeros.
    const Case cases[] = {
        {"1", "3", 4,
         {"   {red}-2.00     {green}1.00    {red}-1.00    -2.00",
          "   {red}-3.00     {green}1.00     {white}0.00    {red}-2.00",
          "    {green}2.00     {white}0.00     {green}3.00     1.00",
          "    {green}2.00     2.00     2.00     3.00"}},
        {"2", "9", 4,
         {"    {green}1.00     6.00     3.00     2.00",
          "    {white}0.00     {green}6.00     4.00     2.00",
          "    {green}8.00     5.00     9.00     6.00",
          "    {green}7.00     7.00     7.00     8.00"}},
        {"2", "200", 5,  // n = -56: the limit -55 draws from -54..-1
         {"   {red}-9.00   -35.00   -17.00   -11.00    -4.00",
          "  {red}-35.00   -25.00   -14.00   -46.00   -31.00",
          "  {red}-51.00   -34.00   -40.00   -41.00   -42.00",
          "  {red}-48.00   -15.00   -21.00   -35.00   -19.00",
          "   {red}-6.00   -21.00    -5.00   -29.00   -32.00"}},
    };
    for (const Case& c : cases) {
        // Starting from kUntouched makes a skipped cell show as 1000.00 instead of a drawn value.
        auto s = presetSession({.size = c.size, .mat1 = filled(c.size, kUntouched)});
        // Pinning the tick before the run fixes the seed, so these exact rows come out every time.
        s->terminal.tick = 777;
        s->terminal.keys("c").keys(c.key).keys(std::string(c.typed) + "\r");
        s->run();
        // The matrix's last row is first + size - 1, so the compared block grows with each case's
        // size.
        const int first = kOutputRow + 4;  // below the two choices, the prompt and the typed n
        EXPECT_EQ(styledRows(s->window(), first, first + c.size - 1), c.shown) << c.key << " " << c.typed;
    }
}

// n keeps only its low eight bits, read as signed: 256 becomes 0, while -1 and -2 stay as they
// are. Each case's range yields one value only, so the expected matrix needs no pinned tick.
TEST(GeneratorSession, TypedNKeepsItsLowEightBitsAsASignedByte) {
    struct Case { const char* typed; const char* key; double every; };
    const Case cases[] = {
        {"256", "1", 0},  // n = 0
        {"0", "2", 0},
        {"-1", "1", 1},   // n = -1 with the key "1" makes every element 1
        {"-2", "2", 0},
    };
    for (const auto& c : cases) {
        auto s = presetSession({.mat1 = filled(4, kUntouched)});
        s->terminal.keys("c").keys(c.key).keys(std::string(c.typed) + "\r");
        s->run();
        EXPECT_EQ(getRows(s->program->MAT1, 4, 4), filled(4, c.every)) << c.typed;
    }
}

// Both sides of tick seeding are checked: the same tick repeats the matrix, and the next tick
// changes it.
TEST(GeneratorSession, SameTickGivesTheSameMatrix) {
    auto generated = [](std::uint32_t tick) {
        auto s = presetSession({.mat1 = filled(4, kUntouched)});
        s->terminal.tick = tick;
        s->terminal.keys("c").keys("1").keys("100\r");
        s->run();
        return getRows(s->program->MAT1, 4, 4);
    };
    const MatrixRows first = generated(777);
    for (const auto& row : first)
        for (double v : row) EXPECT_TRUE(v >= -100 && v <= 100) << "cell not generated: " << v;
    EXPECT_EQ(generated(777), first);
    EXPECT_NE(generated(778), first) << "the tick seeds the random source";
}

// Key "h" fills the default 4×4 with 1 to 16, clockwise from the top-left corner and inward.
TEST(SpiralSession, SizeFourShowsTheSpiral) {
    auto s = tallSession();
    s->terminal.keys("h");
    s->run();
    EXPECT_EQ(s->commandOutput(), Rows({"    1.00     2.00     3.00     4.00", "   12.00    13.00    14.00     5.00",
                                        "   11.00    16.00    15.00     6.00", "   10.00     9.00     8.00     7.00"}));
}

TEST(ScalingSession, PromptDisplaysSeparatorAndRoundedResult) {
    auto s = presetSession({.size = 2, .mat1 = {{25, 5}, {15, 35}}});
    s->terminal.keys("e").keys("0.1\r");
    s->run();
    // The output is the prompt, the echoed coefficient, the matrix before, a "~" between blank
    // lines, then the result. 25, 5, 15 and 35 times 0.1 give 2.5, 0.5, 1.5 and 3.5, and each is
    // shown one up as a whole number.
    EXPECT_EQ(s->commandOutput(), Rows({"Zadaj koeficient nasobenia", "0.1", "   25.00     5.00", "   15.00    35.00", "", "~", "",
                                        "    3.00     1.00", "    2.00     4.00"}));
}

// 1 × -0.4 is stored as a whole number, as the rounded rows above show; the zero it becomes must
// have no sign bit, neither in MAT1 nor on screen.
TEST(ScalingSession, NegativeZeroNeverShows) {
    auto s = presetSession({.size = 1});
    s->program->MAT1(1, 1) = 1;
    s->terminal.keys("e").keys("-0.4\r");
    s->run();
    EXPECT_EQ(s->commandOutput().back(), "    0.00");
    EXPECT_FALSE(std::signbit(s->program->MAT1(1, 1)));
}

// With no rows to show, the output ends at the coefficient and the "~"; the coefficient is read
// all the same.
TEST(ScalingSession, SizeZeroStillReadsTheCoefficient) {
    auto s = presetSession({.size = 0});
    s->terminal.keys("e").keys("2\r");
    s->run();
    EXPECT_EQ(s->commandOutput(), Rows({"Zadaj koeficient nasobenia", "2", "", "~"}));
}

// commandOutput holds only the second "f" ("q" ended the first one's wait). Its before-display
// shows what the first left: the 3×3 transposed, right-hand sides zero. Its after-display shows
// the original rows with 10, 20 and 30 back.
TEST(TransposeSession, EquationModeMovesTheRightHandSidesOutAndBack) {
    auto s = presetSession(
        {.size = 3, .decimals = 0, .equations = true, .mat1 = {{1, 2, 3, 10}, {4, 5, 6, 20}, {7, 8, 9, 30}}});
    s->terminal.keys("f").keys("q").keys("f");
    s->run();
    EXPECT_EQ(s->commandOutput(), Rows({"       1        4        7 |         0", "       2        5        8 |         0",
                                        "       3        6        9 |         0", "", "~", "",
                                        "       1        2        3 |        10", "       4        5        6 |        20",
                                        "       7        8        9 |        30"}));
}

// {1,2},{3,4} turned clockwise by "r" is {3,1},{4,2}; it shows twice because the rejected "x"
// added one display, and the run ends in that display's wait.
TEST(RotationSession, UnrecognisedKeyAsksAgainAndAddsADisplayWithItsOwnWait) {
    auto s = presetSession({.size = 2, .decimals = 0, .mat1 = {{1, 2}, {3, 4}}});
    s->terminal.keys("g").keys("x").keys("r").keys("q");  // "q" ends the first wait only
    s->run();
    EXPECT_EQ(s->commandOutput(), Rows({"Rotacia matice -> L/R?", "Rotacia matice -> L/R?", "       1        2", "       3        4", "~",
                                        "       3        1", "       4        2", "       3        1", "       4        2"}));
}

// Upper case "L" acts like the lower case key: {1,2},{3,4} turned counterclockwise is {2,4},{1,3}.
// With no rejected key, the result shows only once.
TEST(RotationSession, UpperCaseLTurnsCounterclockwise) {
    auto s = presetSession({.size = 2, .decimals = 0, .mat1 = {{1, 2}, {3, 4}}});
    s->terminal.keys("g").keys("L");
    s->run();
    EXPECT_EQ(s->commandOutput(), Rows({"Rotacia matice -> L/R?", "       1        2", "       3        4", "~", "       2        4",
                                        "       1        3"}));
}

TEST(SumSession, FirstSumAsksForTheSecondMatrixTheNextDoesNot) {
    auto s = presetSession({.size = 2, .decimals = 0, .mat1 = {{1, 2}, {3, 4}}});
    // SCNDMAT is off, so the sum asks for MAT2; "2" chooses typing, and four prompts fill it with
    // 10 to 40, giving 11, 22, 33, 44.
    s->terminal.keys("i").keys("2").keys("10\r").keys("20\r").keys("30\r").keys("40\r");
    s->run();
    EXPECT_EQ(s->commandOutput(),
              Rows({"Potrebujem 2. maticu. Chces generovat, alebo zadat manualne?", "1. Generovat maticu", "2. Zadat maticu",
                    "1,1: 10", "", "1,2: 20", "", "2,1: 30", "", "2,2: 40", "", "       1        2", "       3        4", "+",
                    "      10       20", "      30       40", "=", "      11       22", "      33       44"}));
    // Three question lines, eight prompt lines (each prompt plus its blank) and MAT1's two rows
    // come before "+", so "+" is at kOutputRow + 13.
    const int plusRow = kOutputRow + 13;
    EXPECT_EQ(styledRows(s->window(), plusRow, plusRow + 3),
              Rows({"{yellow}+", "      {green}10       20", "      {green}30       40", "{yellow}="}));

    // This session starts as a finished first sum leaves things: SCNDMAT set and MAT1 holding
    // 11..44. So nothing is asked, and adding MAT2 again gives 21, 42, 63, 84.
    auto again = presetSession({.size = 2, .decimals = 0});
    again->program->SCNDMAT = true;
    setRows(again->program->MAT1, {{11, 22}, {33, 44}});
    setRows(again->program->MAT2, {{10, 20}, {30, 40}});
    again->terminal.keys("i");
    again->run();
    EXPECT_EQ(again->commandOutput(), Rows({"      11       22", "      33       44", "+", "      10       20", "      30       40", "=",
                                            "      21       42", "      63       84"}));
}

// Generating the second matrix fills MAT2 alone, and the display that ends
// the generation shows MAT1, not what was just drawn.
TEST(SumSession, GeneratingTheSecondMatrixFillsItAndShowsTheCurrentOne) {
    auto s = presetSession({.size = 2, .decimals = 0, .mat1 = {{1, 2}, {3, 4}}});
    setRows(s->program->MAT2, filled(2, kUntouched));
    // "i", "1" chooses generating, "1" the signed range, and "3\r" sets n; "q" ends the wait of
    // the display that follows.
    s->terminal.keys("i").keys("1").keys("1").keys("3\r").keys("q");
    s->run();  // ends while the sum is shown
    EXPECT_EQ(s->commandOutput(),
              Rows({"Potrebujem 2. maticu. Chces generovat, alebo zadat manualne?", "1. Generovat maticu", "2. Zadat maticu",
                    "1) Generovat od (-)n po n", "2) Generovat od    0 po n", "Zadaj \"n\".", "3", "       1        2",
                    "       3        4", "       1        2", "       3        4", "+", "       3        3", "      -1       -3",
                    "=", "       4        5", "       2        1"}));
    // MAT1 still holds its preset because the run ends before the sum's result is copied into it.
    EXPECT_EQ(getRows(s->program->MAT1, 2, 2), MatrixRows({{1, 2}, {3, 4}}));
    EXPECT_EQ(getRows(s->program->MAT2, 2, 2), MatrixRows({{3, 3}, {-1, -3}}));
    EXPECT_TRUE(s->program->SCNDMAT);
}

// A number rejected deep inside a command: the report names every procedure
// that was running, innermost first.
TEST(SumSession, RejectedBoundNamesTheWholeChainInTheReport) {
    auto s = presetSession({});
    // "n" is not a number, so reading the bound fails and the run ends with kFailure.
    s->terminal.keys("i").keys("1").keys("2").keys("n\r");
    EXPECT_EQ(s->run(), exit_status::kFailure);
    const std::string& report = s->terminal.errors;
    std::size_t from = 0;
    for (const char* routine : {"GENERATEMATRIX", "REQUEST2NDMATRIX", "MATRIXSUM", "MENU", "main"}) {
        const std::size_t at = report.find("  " + std::string(routine) + ",  line ", from);
        ASSERT_NE(at, std::string::npos) << routine << " after offset " << from << " in\n" << report;
        // Searching on from one past each hit forces every procedure to appear after the one
        // before it, innermost first.
        from = at + 1;
    }
}

TEST(ProductSession, ProductsChainThroughTheCurrentMatrix) {
    auto s = presetSession({.size = 2, .decimals = 0});
    s->program->SCNDMAT = true;
    setRows(s->program->MAT1, {{1, 2}, {3, 4}});
    setRows(s->program->MAT2, {{5, 6}, {7, 8}});
    s->terminal.keys("j").keys("q").keys("j");
    s->run();  // ends during the second product's wait
    // The second "j" multiplies the first product {19,22},{43,50} by MAT2 again, e.g. 19·5 + 22·7
    // = 249 and 43·6 + 50·8 = 658.
    EXPECT_EQ(s->commandOutput(), Rows({"      19       22", "      43       50", "*", "       5        6", "       7        8", "=",
                                        "     249      290", "     565      658"}));
    EXPECT_EQ(s->program->MAT3(2, 2), 658);

    // This session ends after the wait, so MAT1 can be checked against MAT3 bit for bit.
    auto done = presetSession({.size = 2});
    done->program->SCNDMAT = true;
    setRows(done->program->MAT1, {{1, 2}, {3, 4}});
    setRows(done->program->MAT2, {{5, 6}, {7, 8}});
    done->terminal.keys("j").keys("q");
    done->run();
    EXPECT_TRUE(done->program->MAT1.sameBits(done->program->MAT3));
    EXPECT_EQ(done->program->MAT1(1, 1), 19);
}

TEST(ProductSession, SizeZeroShowsOnlyTheOperatorLines) {
    auto s = presetSession({.size = 0});
    s->program->SCNDMAT = true;
    // Cell (1,1) lies outside a size-zero active area, so finding 5 in MAT1 afterwards means the
    // copy did not stop at the active area.
    s->program->MAT3(1, 1) = 5;
    s->terminal.keys("j").keys("q");
    s->run();
    // The menu was drawn again after the wait; the first pass's output is
    // gone, so check the copy, and run a second session for the screen.
    auto shown = presetSession({.size = 0});
    shown->program->SCNDMAT = true;
    shown->terminal.keys("j");
    shown->run();
    EXPECT_EQ(shown->commandOutput(), Rows({"*", "="}));
    EXPECT_EQ(s->program->MAT1(1, 1), 5) << "the whole of MAT3 is copied";
}

}  // namespace
}  // namespace quadrelo::testing
