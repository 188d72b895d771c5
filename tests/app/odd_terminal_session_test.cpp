// Whole sessions on terminals of unusual sizes: a single cell, a few cells,
// a wide screen, a terminal that reports no size at all, and a resize to a
// size other than the window's. The window keeps its rules (wrap at the right
// edge, scroll at the bottom), the cursor never leaves it, and the bytes sent
// make an emulated terminal of the real size show the window's top-left part.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/exit_status.hpp"
#include "support/session.hpp"
#include "support/vt_screen.hpp"

namespace quadrelo::testing {
namespace {

// Size 9, the spiral and a key, equation mode, the solver and a key, scaling
// by 2 and a key, and the matrix shown and a key; the input then ends at the menu.
void typeTour(FakeTerminal& t) {
    t.keys("a").keys("9\r").keys("h").keys(" ").keys("y").keys("k").keys(" ");
    t.keys("e").keys("2\r").keys(" ").keys("d").keys(" ");
}

struct OddSize {
    const char* name;
    int columns, rows;          // what the terminal reports
    int windowCols, windowRows; // the window the program works in
    int shownCols, shownRows;   // what the terminal can show after a resize (0: no resize)
    std::vector<std::string> lastRows;  // the window's rows above the cursor's, trimmed
};

class OddTerminalSession : public ::testing::TestWithParam<OddSize> {};

TEST_P(OddTerminalSession, RunsTheTourAndShowsTheWindowWithinTheTerminal) {
    const OddSize& p = GetParam();
    Session s(p.columns, p.rows);
    if (p.shownCols) s.terminal.resizeTo(p.shownCols, p.shownRows);
    typeTour(s.terminal);
    EXPECT_EQ(s.run(), exit_status::kEndOfInput);  // at the menu
    EXPECT_EQ(s.terminal.restored, 1);

    const TextWindow& w = s.window();
    ASSERT_EQ(w.width(), p.windowCols);
    ASSERT_EQ(w.height(), p.windowRows);
    EXPECT_TRUE(w.col() >= 1 && w.col() <= w.width() && w.row() >= 1 && w.row() <= w.height());

    const int termCols = p.shownCols ? p.shownCols : w.width();
    const int termRows = p.shownCols ? p.shownRows : w.height();
    VtScreen vt(termCols, termRows);
    vt.feed(s.terminal.output);
    EXPECT_EQ(vt.unexpected, "");
    EXPECT_TRUE(vt.shows(w));
    EXPECT_TRUE(vt.cursorVisible());
    EXPECT_FALSE(vt.syncOpen());

    // The menu waits with the cursor at the start of the row below "x) Koniec".
    EXPECT_EQ(w.col(), 1);
    std::vector<std::string> above;
    for (int r = std::max(1, w.row() - static_cast<int>(p.lastRows.size())); r < w.row(); ++r) above.push_back(s.row(r));
    EXPECT_EQ(above, p.lastRows);
}

const OddSize kSizes[] = {
    {"OneCell", 1, 1, 1, 1, 0, 0, {}},
    {"TenByThree", 10, 3, 10, 3, 0, 0, {"", "x) Koniec"}},
    {"FortyByTen", 40, 10, 40, 10, 0, 0,
     {"i) Sucet dvoch matic", "j) Sucin dvoch matic", "k) Riesit sustavu gaussovou eliminacnou", "metodou", "",
      "y) Prepnut na sustavu rovnic", "z) Zmenit format vypisu", "", "x) Koniec"}},
    {"Wide", 300, 100, 300, 100, 0, 0, {"", "y) Prepnut na sustavu rovnic", "z) Zmenit format vypisu", "", "x) Koniec"}},
    // A terminal that reports nothing usable still gets a window of one cell.
    {"NoSize", 0, 0, 1, 1, 0, 0, {}},
    // Resized at once: the 80 x 25 window is clipped to a smaller terminal,
    // or shown in the top-left corner of a larger one.
    {"ResizedToOneCell", 80, 25, 80, 25, 1, 1, {"", "x) Koniec"}},
    {"ResizedSmaller", 80, 25, 80, 25, 30, 8, {"", "x) Koniec"}},
    {"ResizedLarger", 80, 25, 80, 25, 120, 40, {"", "x) Koniec"}},
};

INSTANTIATE_TEST_SUITE_P(Sizes, OddTerminalSession, ::testing::ValuesIn(kSizes),
                         [](const ::testing::TestParamInfo<OddSize>& test) { return std::string(test.param.name); });

// The wide window shows the tour's results without scrolling: the menu from
// the first row, with the size and the mode the tour set.
TEST(OddTerminalSessionWide, NothingScrolls) {
    Session s(300, 100);
    typeTour(s.terminal);
    s.run();
    EXPECT_EQ(s.row(1), "Velkost matice:  9");
    EXPECT_EQ(s.row(3), "Sustava rovnic: TRUE");
    EXPECT_EQ(s.window().row(), 21);
}

// A 1 x 1 window under a long typed line: every character overwrites the one
// cell and scrolls, and the line editor still takes at most 254 characters.
TEST(OddTerminalSessionOneCell, LongLineAtAPrompt) {
    Session s(1, 1);
    s.terminal.keys("a").keys(std::string(1000, '7')).keys("\x1b").keys("5\r");
    EXPECT_EQ(s.run(), exit_status::kEndOfInput);
    VtScreen vt(1, 1);
    vt.feed(s.terminal.output);
    EXPECT_EQ(vt.unexpected, "");
    EXPECT_TRUE(vt.shows(s.window()));
    EXPECT_EQ(s.program->MAX, 5);
}

}  // namespace
}  // namespace quadrelo::testing
