// Typing the size, the decimals and the matrix, through the real menu.
#include <gtest/gtest.h>

#include "console/exit_status.hpp"
#include "console/failure.hpp"
#include "support/matrix_rows.hpp"
#include "support/session.hpp"
#include "support/styled_screen.hpp"

namespace quadrelo::testing {
namespace {

using Rows = std::vector<std::string>;

struct SettingCase {
    const char* menuKey;
    const char* typed;
    int max;
    int point;
};

TEST(EntrySession, SizeIsClampedAndDecimalsTakenModulo256) {
    const SettingCase cases[] = {
        {"a", "150", 100, 2}, {"a", "-3", 0, 2},  {"a", "0", 0, 2},    {"a", "$10", 16, 2},
        {"z", "256", 4, 0},   {"z", "258", 4, 2}, {"z", "255", 4, 255}, {"z", "300", 4, 44},
    };
    for (const auto& c : cases) {
        Session s;
        s.terminal.keys(c.menuKey).keys(std::string(c.typed) + "\r");
        s.run();
        EXPECT_EQ(s.program->MAX, c.max) << c.menuKey << " " << c.typed;
        EXPECT_EQ(s.program->POINT, c.point) << c.menuKey << " " << c.typed;
        // The status lines of the next menu pass show the new values.
        EXPECT_EQ(s.row(1), "Velkost matice:  " + std::to_string(c.max));
        EXPECT_EQ(s.row(2), "Pocet desatinych miest: " + std::to_string(c.point));
    }
}

TEST(EntrySession, PromptsInRowOrderExtraColumnGreenTypingWhite) {
    auto s = presetSession({.size = 2, .equations = true});
    s->terminal.keys("b").keys("1\r").keys("2\r").keys("3\r").keys("4\r").keys("5\r").keys("6\r").keys("d");
    s->run();
    // The display of "d" ran on a fresh menu pass; the matrix holds what was typed.
    const MATRIX& m = s->program->MAT1;
    EXPECT_EQ(m(1, 1), 1);
    EXPECT_EQ(m(1, 3), 3);
    EXPECT_EQ(m(2, 3), 6);

    auto e = presetSession({.size = 2, .equations = true});
    e->terminal.keys("b").keys("1\r").keys("2\r").keys("3\r").keys("4\r").keys("5\r");
    e->run();  // ends while the last prompt waits
    EXPECT_EQ(e->commandOutput(), Rows({"1,1: 1", "", "1,2: 2", "", "1,3: 3", "", "2,1: 4", "", "2,2: 5", "", "2,3:"}));
    // The extra column's prompt is green, every typed number white.
    EXPECT_EQ(styledRows(e->window(), kOutputRow, kOutputRow + 10),
              Rows({"{white}1,1: 1", "", "{white}1,2: 2", "", "{green}1,3: {white}3", "", "{white}2,1: 4", "",
                    "{white}2,2: 5", "", "{green}2,3:"}));
}

TEST(EntrySession, SizeThreeAsksNinePromptsAndSizeZeroNone) {
    auto s = presetSession({.size = 3});
    s->terminal.keys("b");
    for (int i = 1; i <= 9; ++i) s->terminal.keys(std::to_string(i) + "\r");
    s->terminal.keys("d");
    s->run();
    for (int i = 1; i <= 9; ++i) EXPECT_EQ(s->program->MAT1((i - 1) / 3 + 1, (i - 1) % 3 + 1), i);

    auto z = presetSession({.size = 0});
    z->terminal.keys("b").keys("y");
    z->run();
    EXPECT_TRUE(z->program->EQSYS) << "no prompt: the next key goes to the menu";
}

TEST(EntrySession, EnteringTheSecondSlotLeavesTheOthersAlone) {
    // The sum asks for the second matrix the first time; "2" chooses typing it.
    auto s = presetSession({.size = 1, .mat1 = {{7, 0}, {0, 9}}});  // 9 lies outside the active area
    s->program->MAT2(2, 2) = 11;
    setRows(s->program->MAT3, {{-1, 0}, {0, 13}});
    s->terminal.keys("i").keys("2").keys("5\r");
    s->run();  // ends while the sum is shown, before MAT1 takes the result
    EXPECT_EQ(getRows(s->program->MAT2, 2, 2), MatrixRows({{5, 0}, {0, 11}}))
        << "cells outside the active area keep their values";
    EXPECT_EQ(getRows(s->program->MAT1, 2, 2), MatrixRows({{7, 0}, {0, 9}}));
    // The sum read MAT1 as it was and wrote only the active area of MAT3.
    EXPECT_EQ(getRows(s->program->MAT3, 2, 2), MatrixRows({{12, 0}, {0, 13}}));
    EXPECT_TRUE(s->program->SCNDMAT);
}

TEST(EntrySession, FailedReadLeavesTheSlotUntouchedAndEndsWithTheFailureStatus) {
    auto s = presetSession({.size = 2});
    s->program->MAT1(1, 1) = 42;
    s->terminal.keys("b").keys("1\r").keys("2\r").keys("3\r").keys("4x\r");
    EXPECT_EQ(s->run(), exit_status::kFailure);
    EXPECT_EQ(s->program->MAT1(1, 1), 42);
    EXPECT_EQ(s->program->MAT1(1, 2), 0);
    EXPECT_EQ(s->terminal.errors.rfind("An unhandled exception occurred at $", 0), 0u);
    EXPECT_NE(s->terminal.errors.find("\r\nEInOutError: Invalid input\r\n"), std::string::npos);
    EXPECT_NE(s->terminal.errors.find("  LOADMATRIX,  line "), std::string::npos);
    EXPECT_EQ(s->terminal.restored, 1);
}

TEST(EntrySession, ReportNamesTheSizePromptThenMenuThenMain) {
    Session s;
    s.terminal.keys("a").keys("12abc\r");
    EXPECT_EQ(s.run(), exit_status::kFailure);
    const std::string& r = s.terminal.errors;
    const auto size = r.find("  SETMATRIXSIZE,  line ");
    const auto menu = r.find("  MENU,  line ");
    const auto main = r.find("  main,  line ");
    ASSERT_NE(size, std::string::npos) << r;
    ASSERT_NE(menu, std::string::npos) << r;
    ASSERT_NE(main, std::string::npos) << r;
    EXPECT_LT(size, menu);
    EXPECT_LT(menu, main);
    EXPECT_EQ(r.substr(r.size() - 4), "\r\n\r\n");
}

struct LineCase {
    const char* name;
    std::vector<std::string> chunks;
    int size;
};

TEST(EntrySession, LineHandlingAtANumberPrompt) {
    const LineCase cases[] = {
        {"empty_line_is_passed_over", {"\r", "7\r"}, 7},
        {"blank_line_is_passed_over", {" \t \r", "7\r"}, 7},
        {"words_after_the_number_are_dropped", {"  12   34\r"}, 12},
        {"blank_then_word_after_number", {"12 abc\r"}, 12},
        {"tab_before_the_number", {"\t9\r"}, 9},
        {"tab_after_the_number_ends_it", {"9\tx\r"}, 9},
    };
    for (const auto& c : cases) {
        Session s;
        s.terminal.keys("a");
        for (const auto& chunk : c.chunks) s.terminal.keys(chunk);
        s.run();
        EXPECT_EQ(s.program->MAX, c.size) << c.name;
        EXPECT_EQ(s.status, exit_status::kEndOfInput) << c.name << ": the session should end at the menu, not with a failure";
    }
}

// Every prompt drops the rest of its line, the decimals prompt too: what
// follows the number must neither feed the next prompt nor end the run there.
TEST(EntrySession, DecimalsPromptDropsTheRestOfItsLine) {
    for (const char* typed : {"3 7\r", "3 abc\r"}) {
        Session s;
        s.terminal.keys("z").keys(typed).keys("a").keys("5\r");
        s.run();
        EXPECT_EQ(s.program->POINT, 3) << typed;
        EXPECT_EQ(s.program->MAX, 5) << typed << ": the size prompt waited for its own line";
        EXPECT_EQ(s.status, exit_status::kEndOfInput) << typed << ": the session should end at the menu, not with a failure";
    }
}

TEST(EntrySession, LineFeedInsideALineLeavesTheRestForTheNextRead) {
    // Ctrl+J types a line feed into the line; the discard stops after it, so
    // the next prompt takes the rest of the line without waiting.
    auto s = presetSession({.size = 1, .equations = true});
    s->terminal.keys("b").keys("5\n6\r");
    s->run();
    EXPECT_EQ(s->program->MAT1(1, 1), 5);
    EXPECT_EQ(s->program->MAT1(1, 2), 6);
}

}  // namespace
}  // namespace quadrelo::testing
