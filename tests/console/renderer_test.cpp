#include "console/renderer.hpp"

#include <gtest/gtest.h>

#include "support/vt_screen.hpp"

namespace quadrelo {
namespace {

using testing::VtScreen;

// Draws into a window, renders every step into an emulated terminal and
// checks the terminal shows exactly the window after each frame.
class RendererTest : public ::testing::Test {
protected:
    RendererTest() : window(20, 6), vt(20, 6) { renderer.resize(20, 6); }
    std::string frame() {
        std::string bytes = renderer.frame(window);
        vt.feed(bytes);
        EXPECT_TRUE(vt.shows(window));
        EXPECT_EQ(vt.unexpected, "");
        EXPECT_FALSE(vt.syncOpen());
        EXPECT_TRUE(vt.cursorVisible());
        EXPECT_EQ(vt.col(), window.col());
        EXPECT_EQ(vt.row(), window.row());
        return bytes;
    }
    TextWindow window;
    VtScreen vt;
    Renderer renderer;
};

TEST_F(RendererTest, FirstFrameShowsEverythingInOneSynchronizedFrame) {
    window.textColor(15);
    window.clear();
    window.textColor(14);
    window.write("Velkost ");
    window.textBackground(15);
    window.textColor(1);
    window.write(" 4 ");
    const std::string bytes = frame();
    EXPECT_EQ(bytes.rfind("\x1b[?2026h\x1b[?25l", 0), 0u);
    EXPECT_NE(bytes.find("\x1b[93"), std::string::npos);      // yellow text
    EXPECT_NE(bytes.find("\x1b[34;47m"), std::string::npos);  // blue on light grey
}

TEST_F(RendererTest, UnchangedWindowCostsNothingAndAMovedCursorOnlyItsPlacement) {
    window.write("abc");
    frame();
    EXPECT_EQ(frame(), "");
    window.put('\b');
    EXPECT_EQ(frame(), "\x1b[1;3H");
}

TEST_F(RendererTest, OnlyChangedCellsAreSent) {
    window.write("Mode: FALSE");
    window.write("\r\nxy");
    frame();
    window.clear();
    window.write("Mode: TRUE");
    window.write("\r\nxz");
    const std::string bytes = frame();
    // One placement per changed run, and no placement of the cursor where
    // the last character already left it.
    EXPECT_EQ(bytes, "\x1b[?2026h\x1b[?25l\x1b[1;7HTRUE \x1b[2;2Hz\x1b[?25h\x1b[?2026l");
}

TEST_F(RendererTest, LastColumnAndLastRowArePlacedExplicitly) {
    for (int r = 0; r < 6; ++r) window.write("abcdefghijklmnopqrst");
    // The write into the last cell scrolled the window; everything moved up.
    frame();
    window.clear();
    window.write(std::string(20 * 6 - 1, 'x'));
    frame();
}

TEST_F(RendererTest, ControlCharactersAreShownAsGlyphsNotSent) {
    window.write("a\tb\x1b" "c");
    const std::string bytes = frame();
    EXPECT_EQ(bytes.find('\t'), std::string::npos);
    EXPECT_EQ(bytes.find("\x1b" "c"), std::string::npos);
}

TEST_F(RendererTest, ResizeRepaintsTheFixedWindowClippedToTheTerminal) {
    window.write("0123456789abcdefghij");
    frame();
    renderer.resize(10, 3);
    VtScreen small(10, 3);
    const std::string bytes = renderer.frame(window);
    small.feed(bytes);
    EXPECT_EQ(small.unexpected, "");
    for (int c = 1; c <= 10; ++c) EXPECT_EQ(small.at(c, 1).ch, window.at(c, 1).ch);
}

}  // namespace
}  // namespace quadrelo
