// The README's pictures: drawn right, and still what the program draws.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/pictures.hpp"
#include "support/svg_screen.hpp"

namespace quadrelo::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Screenshots, DocsShowWhatTheProgramDraws) {
    for (const Picture& picture : programPictures()) {
        EXPECT_TRUE(fileText(std::string(QUADRELO_DOCS_DIR) + "/" + picture.file) == picture.svg)
            << "docs/" << picture.file << " no longer shows what the program draws: run make screenshots";
    }
}

// Each cell in its own column and colours, whatever a text run holds.
TEST(SvgScreen, CellsKeepTheirColumnsColoursAndCharacters) {
    VtScreen screen(6, 2);
    // Yellow on blue "<&", a blank, a red "x" in the same run's row; then
    // light grey on the bright background, and the cursor hidden.
    screen.feed("\x1b[93;44m<&\x1b[0m \x1b[31mx\x1b[32my\x1b[2;1H\x1b[37;107mab\x1b[?25l");
    ASSERT_EQ(screen.unexpected, "");
    const std::string svg = svgOf(screen);
    EXPECT_THAT(svg, HasSubstr("width=\"54\" height=\"36\""));
    EXPECT_THAT(svg, HasSubstr("<rect x=\"0\" y=\"0\" width=\"18\" height=\"18\" fill=\"#0000AA\"/>"));
    EXPECT_THAT(svg, HasSubstr("<rect x=\"0\" y=\"18\" width=\"18\" height=\"18\" fill=\"#FFFFFF\"/>"));
    EXPECT_THAT(svg, HasSubstr("<text x=\"0\" y=\"14\" textLength=\"18\" lengthAdjust=\"spacingAndGlyphs\" "
                               "fill=\"#FFFF55\">&lt;&amp;</text>"));
    // A colour change ends a run; the blank before it belongs to none.
    EXPECT_THAT(svg, HasSubstr("<text x=\"27\" y=\"14\" textLength=\"9\" lengthAdjust=\"spacingAndGlyphs\" "
                               "fill=\"#AA0000\">x</text>"));
    EXPECT_THAT(svg, HasSubstr("<text x=\"36\" y=\"14\" textLength=\"9\" lengthAdjust=\"spacingAndGlyphs\" "
                               "fill=\"#00AA00\">y</text>"));
    EXPECT_THAT(svg, HasSubstr("fill=\"#AAAAAA\">ab</text>"));
    EXPECT_THAT(svg, Not(HasSubstr("height=\"2\"")));  // no cursor
}

TEST(SvgScreen, BlanksOfOtherColoursJoinARunAndTheCursorIsDrawn) {
    VtScreen screen(8, 1);
    screen.feed("\x1b[97ma\x1b[32m \x1b[97mb\x1b[1;5H");
    ASSERT_EQ(screen.unexpected, "");
    const std::string svg = svgOf(screen);
    EXPECT_THAT(svg, HasSubstr("textLength=\"27\" lengthAdjust=\"spacingAndGlyphs\" fill=\"#FFFFFF\">a b</text>"));
    EXPECT_THAT(svg, HasSubstr("<rect x=\"36\" y=\"15\" width=\"9\" height=\"2\" fill=\"#AAAAAA\"/>"));
}

}  // namespace
}  // namespace quadrelo::testing
