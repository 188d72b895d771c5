// The page's rows: the markup of a row, and which rows a frame sends.
#include "browser/row_markup.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace quadrelo {
namespace {

TEST(RowMarkup, RunsOfOneAttributeAreOneSpanWithTheWindowsGlyphs) {
    TextWindow window(8, 2);
    window.textColor(15);
    window.write("a<&>");
    window.textColor(2);
    window.textBackground(4);
    window.write("\x01");
    EXPECT_EQ(rowMarkup(window, 1),
              "<span class=\"f15 b0\">a&lt;&amp;&gt;</span><span class=\"f2 b4\">\u263A</span>"
              "<span class=\"f7 b0\">   </span>");
    EXPECT_EQ(rowMarkup(window, 2), "<span class=\"f7 b0\">        </span>");
}

TEST(RowMarks, AFrameSendsTheRowsThatChangedSinceTheLast) {
    TextWindow window(4, 3);
    RowMarks marks;
    EXPECT_EQ(marks.changed(window), (std::vector<int>{1, 2, 3})) << "the first frame sends every row";
    EXPECT_EQ(marks.changed(window), std::vector<int>{}) << "nothing changed";
    window.write("ab");
    EXPECT_EQ(marks.changed(window), std::vector<int>{1});
    // Writing past the last row scrolls: every row now holds another's text.
    window.write("\r\n\r\nc\r\nd");
    EXPECT_EQ(marks.changed(window), (std::vector<int>{1, 2, 3}));
    window.clear();
    EXPECT_EQ(marks.changed(window), (std::vector<int>{2, 3})) << "row 1 was blank already";
}

// The menu clears the window and writes it again on every pass: only the
// rows whose text or colours differ are sent.
TEST(RowMarks, RowsWrittenAgainAsTheyWereAreNotSent) {
    TextWindow window(6, 3);
    RowMarks marks;
    window.write("one\r\ntwo\r\nthree");
    marks.changed(window);
    window.clear();
    window.write("one\r\ntwo\r\n");
    window.textColor(2);
    window.write("three");
    EXPECT_EQ(marks.changed(window), std::vector<int>{3}) << "only the colour of row 3 changed";
}

TEST(RowMarks, AScrollOfBlankRowsChangesNothingTheyShow) {
    TextWindow window(4, 3);
    RowMarks marks;
    marks.changed(window);
    window.write("\r\n\r\n\r\n");  // scrolls one blank row out, one blank row in
    EXPECT_EQ(marks.changed(window), std::vector<int>{});
}

}  // namespace
}  // namespace quadrelo
