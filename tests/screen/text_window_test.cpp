#include "screen/text_window.hpp"

#include <gtest/gtest.h>

#include <string>

namespace quadrelo {
namespace {

TEST(TextWindowColours, TextColourKeepsBackgroundBitsAndTakesBitSeven) {
    TextWindow w(10, 3, 0xF7);  // intensity set, background 7, light grey text
    w.textColor(14);
    EXPECT_EQ(w.attr(), 0x7E);  // the intensity bit goes with the text colour
    w.textColor(0x8F);
    EXPECT_EQ(w.attr(), 0xFF);
}

TEST(TextWindowColours, BackgroundUsesOnlyThreeBits) {
    TextWindow w(10, 3, 0x0F);
    w.textBackground(15);
    EXPECT_EQ(w.attr(), 0x7F);  // white shows as light grey
    w.textBackground(0);
    EXPECT_EQ(w.attr(), 0x0F);
    w.textBackground(9);
    EXPECT_EQ(w.attr(), 0x1F);
}

TEST(TextWindow, ClearFillsWithCurrentAttributeAndHomesCursor) {
    TextWindow w(4, 2, 0x07);
    w.write("abcdef");
    w.textBackground(1);
    w.clear();
    EXPECT_EQ(w.col(), 1);
    EXPECT_EQ(w.row(), 1);
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 4; ++c) EXPECT_EQ(w.at(c, r), (Cell{' ', 0x17}));
}

struct WriteCase {
    const char* name;
    int width, height;
    std::string text;
    std::vector<std::string> rows;
    int col, row;
};

class TextWindowWrites : public ::testing::TestWithParam<WriteCase> {};

TEST_P(TextWindowWrites, LeaveRowsAndCursor) {
    const WriteCase& c = GetParam();
    TextWindow w(c.width, c.height);
    w.write(c.text);
    for (int r = 1; r <= c.height; ++r) EXPECT_EQ(w.rowText(r), c.rows[static_cast<std::size_t>(r - 1)]) << "row " << r;
    EXPECT_EQ(w.col(), c.col);
    EXPECT_EQ(w.row(), c.row);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextWindowWrites,
    ::testing::Values(
        WriteCase{"backspace_never_erases", 5, 2, "abc\bX", {"abX  ", "     "}, 4, 1},
        WriteCase{"backspace_stops_at_column_one", 5, 2, "\b\bq", {"q    ", "     "}, 2, 1},
        WriteCase{"bell_is_silent", 5, 2, "a\ab", {"ab   ", "     "}, 3, 1},
        WriteCase{"tab_is_a_visible_character", 5, 2, "a\tb", {"a\tb  ", "     "}, 4, 1},
        WriteCase{"line_feed_keeps_column", 5, 3, "ab\ncd", {"ab   ", "  cd ", "     "}, 5, 2},
        WriteCase{"full_row_then_line_end_leaves_empty_row", 3, 4, "abc\r\nd", {"abc", "   ", "d  ", "   "}, 2, 3},
        WriteCase{"one_more_than_width_wraps", 3, 3, "abcd", {"abc", "d  ", "   "}, 2, 2},
        WriteCase{"last_cell_scrolls_at_once", 2, 2, "abcd", {"cd", "  "}, 1, 2},
        WriteCase{"line_end_on_last_row_scrolls", 3, 2, "a\r\nb\r\nc", {"b  ", "c  "}, 2, 2},
        WriteCase{"control_codes_other_than_the_four_are_shown", 4, 1, std::string("\x1b\x01", 2), {"\x1b\x01  "}, 3, 1}),
    [](const auto& test) { return test.param.name; });

TEST(TextWindow, ScrolledInRowTakesTheAttributeInEffect) {
    TextWindow w(3, 2, 0x07);
    w.write("a\r\n");
    w.textBackground(4);
    w.write("b\r\n");
    EXPECT_EQ(w.rowText(1), "b  ");
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(w.at(c, 2), (Cell{' ', 0x47}));
    EXPECT_EQ(w.at(1, 1).attr, 0x47);  // "b" was written after the change
    EXPECT_EQ(w.at(2, 1).attr, 0x07);  // the rest of that row is as it scrolled up
}

// The renderer looks only at rows whose mark moved past what it saw last;
// a row missed here would stay stale on the terminal.
TEST(TextWindowMarks, WritesMarkTheirRowAndMovesDoNot) {
    TextWindow w(4, 3);
    const std::uint64_t seen = w.changeStamp();
    w.write("\r\nab");  // row 2
    w.put('\b');
    EXPECT_EQ(w.rowStamp(1), w.rowStamp(3));
    EXPECT_LE(w.rowStamp(1), seen);
    EXPECT_GT(w.rowStamp(2), seen);
    EXPECT_EQ(w.rowStamp(2), w.changeStamp());
    const std::uint64_t seen2 = w.changeStamp();
    w.write("b");  // the same character again changes nothing
    w.put('\a');
    EXPECT_EQ(w.changeStamp(), seen2);
    w.textColor(14);
    w.put('\b');
    w.write("b");  // the same character in another colour does
    EXPECT_GT(w.rowStamp(2), seen2);
}

TEST(TextWindowMarks, ScrollingCarriesMarksWithTheRowsAndCountsTheRows) {
    TextWindow w(3, 3);
    w.write("a\r\nb\r\nc");
    const std::uint64_t seen = w.changeStamp();
    const std::uint64_t markOfB = w.rowStamp(2);
    w.write("\r\n\r\n");
    EXPECT_EQ(w.scrolled(), 2u);
    EXPECT_EQ(w.rowText(1), "c  ");
    EXPECT_LE(w.rowStamp(1), seen);   // "c" moved up unchanged
    EXPECT_GT(w.rowStamp(2), seen);   // rows brought in are new
    EXPECT_GT(w.rowStamp(3), seen);
    EXPECT_NE(w.rowStamp(1), markOfB);
    w.clear();
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(w.rowStamp(r), w.changeStamp());
    EXPECT_EQ(w.scrolled(), 2u);
}

}  // namespace
}  // namespace quadrelo
