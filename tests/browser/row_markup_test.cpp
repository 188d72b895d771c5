// The page's rows: the markup of a row, and which rows a frame sends.
#include "browser/row_markup.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "screen/palette.hpp"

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

// Every class a row's markup names is coloured by the style the page is
// handed, with its palette colour: text and background, dark and bright.
TEST(RowMarkup, ThePaletteStyleColoursEveryClassTheMarkupNames) {
    TextWindow window(16, 17);  // a row of 16 cells for each background, and one the cursor wraps to
    for (int background = 0; background < 16; ++background) {
        for (int text = 0; text < 16; ++text) {
            window.textBackground(static_cast<std::uint8_t>(background));
            window.textColor(static_cast<std::uint8_t>(text | (background >= 8 ? attr::kIntensityBit : 0)));
            window.write("x");
        }
    }
    const std::string style = paletteStyle();
    const std::regex span("class=\"f(\\d+) b(\\d+)\"");
    int spans = 0;
    for (int row = 1; row <= 16; ++row) {
        const std::string markup = rowMarkup(window, row);
        for (std::sregex_iterator it(markup.begin(), markup.end(), span), last; it != last; ++it, ++spans) {
            for (const auto& [rule, index] : {std::pair{".f" + (*it)[1].str() + " { color: var(--c", (*it)[1].str()},
                                              std::pair{".b" + (*it)[2].str() + " { --back: var(--c", (*it)[2].str()}}) {
                EXPECT_NE(style.find(rule + index + "); }"), std::string::npos) << rule;
                const std::string colour(kPalette[static_cast<std::size_t>(std::stoi(index))]);
                EXPECT_NE(style.find("--c" + index + ": " + colour + ";"), std::string::npos) << index;
            }
        }
    }
    EXPECT_GE(spans, 16 * 16) << "the test saw the markup's spans";
}

}  // namespace
}  // namespace quadrelo
