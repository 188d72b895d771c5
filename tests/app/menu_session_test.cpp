// The menu loop driven by key scripts against an in-memory terminal.
#include <gtest/gtest.h>

#include "console/exit_status.hpp"
#include "support/session.hpp"
#include "support/styled_screen.hpp"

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
    // The status labels in yellow, their values in blue on light grey, the
    // mode in red while it is off, the commands in white.
    EXPECT_EQ(styledRows(s.window(), 1, 5),
              std::vector<std::string>({"{yellow}Velkost matice: {blue/lightgray} 4 ",
                                        "{yellow}Pocet desatinych miest:{blue/lightgray} 2 ",
                                        "{red}Sustava rovnic: FALSE", "", "{white}a) Zadaj velkost matice"}));
    EXPECT_EQ(styledRow(s.window(), 20), "{white}x) Koniec");
    // The key is read with the cursor below "x) Koniec".
    EXPECT_EQ(s.window().row(), 21);
    EXPECT_EQ(s.window().col(), 1);
    // The first clearing used the window's start-up background (black), and the
    // title went to the terminal.
    EXPECT_EQ(attr::background(s.window().at(80, 25).attr), 0);
    EXPECT_NE(s.terminal.output.find("\x1b]0;Quadrelo v1.0 by Vornhal\a"), std::string::npos);
}

TEST(MenuSession, DecimalsStatusValueIsBlueOnGreyBetweenSpaces) {
    Session s;
    s.run();
    // The label has no blank of its own before the value: the colon touches it.
    EXPECT_EQ(styledRow(s.window(), 2), "{yellow}Pocet desatinych miest:{blue/lightgray} 2 ");
}

TEST(MenuSession, YTogglesEquationModeAndItsColour) {
    Session s;
    s.terminal.keys("y");
    s.run();
    EXPECT_EQ(styledRow(s.window(), 3), "{green}Sustava rovnic: TRUE");
    EXPECT_TRUE(s.program->EQSYS);

    Session twice;
    twice.terminal.keys("yy");
    twice.run();
    EXPECT_EQ(styledRow(twice.window(), 3), "{red}Sustava rovnic: FALSE");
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
    EXPECT_EQ(s.run(), exit_status::kFarewell);
    EXPECT_EQ(styledRow(s.window(), 22), "{yellow}Nazdar :)");
    EXPECT_EQ(s.terminal.slept, 2000u);
    EXPECT_EQ(s.terminal.restored, 1);
    EXPECT_EQ(s.window().row(), 23);
    EXPECT_TRUE(s.terminal.errors.empty());
}

TEST(MenuSession, EndOfInputEndsTheRunWithAClearMessage) {
    Session s;
    EXPECT_EQ(s.run(), exit_status::kEndOfInput);
    EXPECT_EQ(s.terminal.restored, 1);
    EXPECT_NE(s.terminal.errors.find("input has ended"), std::string::npos);
}

}  // namespace
}  // namespace quadrelo::testing
