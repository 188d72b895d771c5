// The menu loop driven by key scripts against an in-memory terminal.
#include <gtest/gtest.h>

#include "support/session.hpp"

namespace quadrelo::testing {
namespace {

const std::vector<std::string> kMenuLines = {
    "a) Zadaj velkost matice",
    "b) Zadaj maticu",
    "c) Generuj maticu",
    "d) Vypis maticu",
    "e) Nasobenie matice koeficientom",
    "f) Transponovanie matice",
    "g) Rotacia matice",
    "h) Slimak",
    "i) Sucet dvoch matic",
    "j) Sucin dvoch matic",
    "k) Riesit sustavu gaussovou eliminacnou metodou",
    "",
    "y) Prepnut na sustavu rovnic",
    "z) Zmenit format vypisu",
    "",
    "x) Koniec",
};

std::vector<std::string> menuScreen(const std::string& size, const std::string& decimals, const std::string& mode) {
    std::vector<std::string> lines = {"Velkost matice:  " + size, "Pocet desatinych miest: " + decimals,
                                      "Sustava rovnic: " + mode, ""};
    lines.insert(lines.end(), kMenuLines.begin(), kMenuLines.end());
    return lines;
}

TEST(MenuSession, StartScreenTextAndColours) {
    Session s;
    s.run();
    EXPECT_EQ(s.screen(), menuScreen("4", "2", "FALSE"));
    const std::uint8_t Y = attrOf(YELLOW), B = attrOf(BLUE, LIGHTGRAY), R = attrOf(RED), W = attrOf(WHITE);
    // "Velkost matice: " in yellow, then " 4 " in blue on light grey.
    EXPECT_EQ(s.attrs(1, 1, 19), std::vector<std::uint8_t>({Y, Y, Y, Y, Y, Y, Y, Y, Y, Y, Y, Y, Y, Y, Y, Y, B, B, B}));
    EXPECT_EQ(s.attrs(3, 1, 21), std::vector<std::uint8_t>(21, R));
    EXPECT_EQ(s.window().at(1, 5).attr, W);
    EXPECT_EQ(s.window().at(1, 20).attr, W);
    // The key is read with the cursor below "x) Koniec".
    EXPECT_EQ(s.window().row(), 21);
    EXPECT_EQ(s.window().col(), 1);
    // The first clearing used the window's start-up background (black), and the
    // title went to the terminal.
    EXPECT_EQ(s.window().at(80, 25).attr & 0xF0, 0);
    EXPECT_NE(s.terminal.output.find("\x1b]0;Quadrelo v1.0 by Vornhal\a"), std::string::npos);
}

TEST(MenuSession, DecimalsStatusValueIsBlueOnGreyBetweenSpaces) {
    Session s;
    s.run();
    const std::uint8_t B = attrOf(BLUE, LIGHTGRAY);
    EXPECT_EQ(s.window().at(23, 2).ch, ':');
    EXPECT_EQ(s.window().at(23, 2).attr, attrOf(YELLOW));
    EXPECT_EQ(s.attrs(2, 24, 3), std::vector<std::uint8_t>({B, B, B}));
}

TEST(MenuSession, YTogglesEquationModeAndItsColour) {
    Session s;
    s.terminal.keys("y");
    s.run();
    EXPECT_EQ(s.row(3), "Sustava rovnic: TRUE");
    EXPECT_EQ(s.attrs(3, 1, 20), std::vector<std::uint8_t>(20, attrOf(GREEN)));
    EXPECT_TRUE(s.program->EQSYS);

    Session twice;
    twice.terminal.keys("yy");
    twice.run();
    EXPECT_EQ(twice.row(3), "Sustava rovnic: FALSE");
    EXPECT_EQ(twice.window().at(1, 3).attr, attrOf(RED));
}

TEST(MenuSession, KeysThatSelectNothingOnlyRedraw) {
    // Upper case, digits, Enter, Escape, an unused letter, F1 (0 then ";").
    Session s;
    s.terminal.keys("AX5\rlw").separateKeys("\x1b").keys("\x1bOP");
    s.run();
    EXPECT_EQ(s.screen(), menuScreen("4", "2", "FALSE"));
    EXPECT_EQ(s.program->SEL, ';');
}

TEST(MenuSession, ExtendedKeyOnALetterRunsThatCommand) {
    // Ctrl+F4 reads as 0 and then 97, "a": the size prompt.
    Session s;
    s.terminal.keys("\x1b[1;5S");
    s.run();
    EXPECT_EQ(s.row(22), "Zadaj rozmer matice (max 100)");
}

TEST(MenuSession, ExitWritesFarewellInYellowPausesAndEndsWithZero) {
    Session s;
    s.terminal.keys("x");
    EXPECT_EQ(s.run(), 0);
    EXPECT_EQ(s.row(22), "Nazdar :)");
    EXPECT_EQ(s.window().at(1, 22).attr, attrOf(YELLOW));
    EXPECT_EQ(s.terminal.slept, 2000u);
    EXPECT_EQ(s.terminal.restored, 1);
    EXPECT_EQ(s.window().row(), 23);
    EXPECT_TRUE(s.terminal.errors.empty());
}

TEST(MenuSession, EndOfInputEndsTheRunWithAClearMessage) {
    Session s;
    EXPECT_NE(s.run(), 0);
    EXPECT_EQ(s.terminal.restored, 1);
    EXPECT_NE(s.terminal.errors.find("input has ended"), std::string::npos);
}

}  // namespace
}  // namespace quadrelo::testing
