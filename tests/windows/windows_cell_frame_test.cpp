// Which cells a console written cell by cell is sent for each frame.
#include "windows/windows_cell_frame.hpp"

#include <gtest/gtest.h>

namespace quadrelo {
namespace {

TEST(CellFrame, SendsEverythingFirstThenOnlyTheChangedRectangle) {
    TextWindow window(10, 5);
    CellFrame frame;
    EXPECT_EQ(frame.frame(window), (CellBlock{1, 1, 10, 5, 0, 0}));
    EXPECT_EQ(frame.frame(window).rows(), 0) << "nothing changed";
    window.write("\r\n ab");  // row 2, columns 2..3
    window.write("\r\n\r\nx");  // row 4, column 1
    EXPECT_EQ(frame.frame(window), (CellBlock{1, 2, 3, 4, 0, 1}));
    // Writing what is already shown changes nothing on the console.
    window.write("\r");
    window.write("x");
    EXPECT_EQ(frame.frame(window).rows(), 0);
    frame.forget();
    EXPECT_EQ(frame.frame(window), (CellBlock{1, 1, 10, 5, 0, 0}));
}

TEST(CellFrame, AColourChangeAloneIsSent) {
    TextWindow window(10, 5);
    CellFrame frame;
    frame.frame(window);
    window.textBackground(1);
    window.write("\r\n\r\n ");
    EXPECT_EQ(frame.frame(window), (CellBlock{1, 3, 1, 3, 0, 2}));
}

// A console smaller than the window shows the part with the cursor, moving
// only as far as the cursor needs; the cursor lands inside it.
TEST(CellFrame, ASmallerConsoleShowsThePartWithTheCursor) {
    TextWindow window(10, 5);
    CellFrame frame;
    frame.resize(4, 3);
    EXPECT_EQ(frame.frame(window), (CellBlock{1, 1, 4, 3, 0, 0}));
    window.write("\r\n\r\n\r\n      y");  // cursor at column 8, row 4
    EXPECT_EQ(frame.frame(window), (CellBlock{5, 2, 8, 4, 0, 0})) << "a moved view sends it whole";
    EXPECT_EQ(frame.cursorColumn(window), 3);
    EXPECT_EQ(frame.cursorRow(window), 2);
    window.write("\r\n");  // cursor at column 1, row 5
    const CellBlock block = frame.frame(window);
    EXPECT_EQ(block.left, 1);
    EXPECT_EQ(block.top, 3) << "the view moves down one row only";
    EXPECT_EQ(frame.cursorColumn(window), 0);
    EXPECT_EQ(frame.cursorRow(window), 2);
}

}  // namespace
}  // namespace quadrelo
