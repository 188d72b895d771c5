#include "screen/renderer.hpp"

#include <gtest/gtest.h>

#include "screen/escapes.hpp"
#include "support/vt_screen.hpp"

namespace quadrelo {
namespace {

using testing::VtScreen;

constexpr std::string_view kOpen = "\x1b[?2026h\x1b[?25l";
constexpr std::string_view kClose = "\x1b[?25h\x1b[?2026l";

std::string enveloped(std::string_view body) { return std::string(kOpen) + std::string(body) + std::string(kClose); }

// Draws into a window, renders every step into an emulated terminal and
// checks the terminal shows exactly the window after each frame.
class RendererTest : public ::testing::Test {
protected:
    explicit RendererTest(bool backgroundErase = true, int termCols = 20, int termRows = 6)
        : window(20, 6), vt(termCols, termRows, backgroundErase) {
        renderer.setBackgroundErase(backgroundErase);
        renderer.startOver(termCols, termRows);
    }
    std::string frame() {
        std::string bytes = renderer.frame(window);
        vt.feed(bytes);
        EXPECT_TRUE(vt.shows(window));
        EXPECT_EQ(vt.unexpected, "");
        EXPECT_FALSE(vt.syncOpen());
        EXPECT_TRUE(vt.cursorVisible());
        EXPECT_EQ(vt.scrollback(), 0);
        return bytes;
    }
    // Every row of the window written (the last one but for its last cell,
    // which would scroll), the cursor left at the start of the last row.
    void fillRows(char first) {
        window.clear();
        for (int r = 0; r < 6; ++r) window.write(std::string(r < 5 ? 20 : 19, static_cast<char>(first + r)));
        window.put('\r');
    }
    TextWindow window;
    VtScreen vt;
    Renderer renderer;
};

// The cheapest way between two places, each kind of motion where it wins.
TEST(CursorMotion, TakesTheShortestSequence) {
    const struct {
        int fromCol, fromRow, toCol, toRow;
        const char* bytes;
    } cases[] = {
        {5, 3, 5, 3, ""},
        {5, 3, 1, 3, "\r"},
        {5, 3, 2, 3, "\b\b\b"},            // three backspaces, three bytes
        {9, 3, 2, 3, "\x1b[7D"},             // beats seven backspaces
        {15, 3, 2, 3, "\x1b[2G"},            // beats CSI 13 D
        {5, 3, 6, 3, "\x1b[C"},
        {5, 3, 17, 3, "\x1b[12C"},
        {1, 3, 1, 4, "\n"},                  // LF only from column 1
        {5, 3, 1, 4, "\r\n"},
        {5, 3, 5, 4, "\x1b[B"},
        {5, 9, 5, 2, "\x1b[7A"},
        {5, 120, 5, 2, "\x1b[2d"},           // beats CSI 118 A
        {5, 3, 1, 7, "\x1b[7H"},
        {5, 3, 4, 7, "\x1b[7;4H"},
        {0, 0, 1, 1, "\x1b[H"},              // place not known: an address
        {0, 0, 3, 1, "\x1b[1;3H"},
    };
    for (const auto& c : cases) {
        std::string out;
        esc::appendMove(out, c.fromCol, c.fromRow, c.toCol, c.toRow);
        EXPECT_EQ(out, c.bytes) << c.fromCol << "," << c.fromRow << " to " << c.toCol << "," << c.toRow;
    }
}

class NoBackgroundEraseTest : public RendererTest {
protected:
    NoBackgroundEraseTest() : RendererTest(false) {}
};

TEST_F(RendererTest, FirstFrameResetsMarginsErasesInTheCommonestBackgroundAndNamesEveryColour) {
    window.textColor(15);
    window.clear();
    window.textColor(14);
    window.write("Velkost ");
    window.textBackground(15);
    window.textColor(1);
    window.write(" 4 ");
    // The blanks around "4" need only their background.
    EXPECT_EQ(frame(), enveloped("\x1b[r\x1b[40m\x1b[2J\x1b[93mVelkost \x1b[47m \x1b[34m4 "));
}

TEST_F(RendererTest, CursorIsBelievedAfterEachRunSoTypingCostsTheCharacterAlone) {
    window.write("abc");
    frame();
    EXPECT_EQ(frame(), "");
    window.write("d");
    EXPECT_EQ(frame(), "d");
    window.put('\b');
    EXPECT_EQ(frame(), "\b");
    window.write("\r\n");
    EXPECT_EQ(frame(), "\r\n");
}

TEST_F(RendererTest, AfterTheLastColumnTheCursorIsPlacedExplicitly) {
    window.write(std::string(19, 'a'));
    frame();
    // The write into the last column leaves the terminal in a pending wrap.
    window.write("b");
    EXPECT_EQ(frame(), "b\x1b[2H");
}

TEST_F(RendererTest, GapsOfUpToFourCellsAreWrittenAgainLongerOnesJumpedOver) {
    window.write("0123456789abcdefghi");
    window.put('\r');
    frame();
    window.write("X1234Y");
    window.put('\r');
    EXPECT_EQ(frame(), "X1234Y\r");
    window.write("Q1234YQ");
    window.put('\r');
    // Two runs: the second one jumps, and the frame is wrapped.
    EXPECT_EQ(frame(), enveloped("Q\x1b[5CQ\r"));
}

TEST_F(RendererTest, SynchronizedEnvelopeOnlyAroundFramesOfMoreThanOneRun) {
    window.write("ab");
    frame();
    window.write("c");
    EXPECT_EQ(frame(), "c");
    window.write("\r\nx\r\ny");
    EXPECT_EQ(frame(), enveloped("\r\nx\r\ny"));
}

TEST_F(RendererTest, BlankNamesOnlyItsBackground) {
    window.textColor(14);
    window.write("a");
    frame();
    window.textColor(2);
    window.textBackground(4);
    window.write(" ");
    EXPECT_EQ(frame(), "\x1b[41m ");
    window.write("b");
    EXPECT_EQ(frame(), "\x1b[32mb");
}

TEST_F(RendererTest, ScrolledWindowDeletesTheTopLineInsteadOfRedrawing) {
    fillRows('a');
    frame();
    window.write("\r\n");
    window.write("g");
    // Home, delete one line, the new row's one character; moving rows shows
    // no half-drawn state, so this goes without the envelope.
    EXPECT_EQ(frame(), "\x1b[H\x1b[M\x1b[6Hg");
}

TEST_F(RendererTest, InATallerTerminalTheScrollStaysInsideMarginsAroundTheWindow) {
    RendererTest::vt = VtScreen(20, 9, true);
    renderer.startOver(20, 9);
    fillRows('a');
    frame();
    vt.feed("\x1b[8;1Hshell text");  // below the window: must stay as it is
    window.write("\r\ng");
    const std::string bytes = renderer.frame(window);
    EXPECT_EQ(bytes, "\x1b[1;6r\x1b[M\x1b[r\x1b[6Hg");
    vt.feed(bytes);
    EXPECT_EQ(vt.rowText(8), "shell text          ");
    EXPECT_EQ(vt.rowText(6), "g" + std::string(19, ' '));
    EXPECT_EQ(vt.scrollback(), 0);
}

TEST_F(RendererTest, WindowClearedAndWrittenOneRowLowerMovesTheRowsBack) {
    fillRows('a');
    window.write("\r\n");  // scrolled by one: "b" to "f" on rows 1 to 5
    frame();
    window.clear();
    fillRows('a');
        // Insert a line at the top: "b" to "f" drop back into place, only "a" is new.
    EXPECT_EQ(frame(), "\x1b[H\x1b[L" + std::string(20, 'a') + "\x1b[6H");
}

TEST_F(RendererTest, ClearingToAShortTextErasesTheScreen) {
    fillRows('a');
    frame();
    window.clear();
    window.write("menu");
    EXPECT_EQ(frame(), enveloped("\x1b[2J\x1b[Hmenu"));
}

TEST_F(RendererTest, RowEndingInBlanksIsErasedToItsEndWhenThatIsCheaper) {
    window.write("0123456789abcdefghi");
    window.put('\r');
    frame();
    window.write("xy" + std::string(17, ' '));
    window.put('\r');
    EXPECT_EQ(frame(), "xy\x1b[K\r");
    window.write("xyzzz");
    window.put('\r');
    EXPECT_EQ(frame(), "\x1b[2Czzz\r");
    window.write("xy" + std::string(17, ' '));
    window.put('\r');
    EXPECT_EQ(frame(), "\x1b[2C   \r");  // three blanks cost what the erase does
}

TEST_F(NoBackgroundEraseTest, NeverCountsOnEraseToColourTheBackground) {
    window.textBackground(1);
    window.clear();
    window.write("menu");
    frame();
    fillRows('a');
    frame();
    window.textBackground(4);
    window.clear();
    window.write("x");
    const std::string bytes = frame();
    EXPECT_EQ(bytes.find("\x1b[K"), std::string::npos);
    window.write("\r\n\r\n\r\n\r\n\r\n\r\n");  // scrolls in rows of the new background
    frame();
}

TEST_F(RendererTest, HandingTheTerminalBackForgetsItsColours) {
    window.textColor(14);
    window.textBackground(1);
    window.clear();
    window.write("menu");
    frame();
    vt.feed(esc::kResetColours);  // what the hand-back sends
    renderer.startOver(20, 6);       // what a continue leads to
    frame();
}

TEST_F(RendererTest, ControlCharactersAreShownAsGlyphsNotSent) {
    window.write("a\tb\x1b" "c");
    const std::string bytes = frame();
    EXPECT_EQ(bytes.find('\t'), std::string::npos);
    EXPECT_EQ(bytes.find("\x1b" "c"), std::string::npos);
}

TEST_F(RendererTest, SmallerTerminalShowsThePartWithTheCursorAndGrowingBackShowsAll) {
    fillRows('a');
    window.write("\x1b[C");  // nothing: a visible glyph, then the cursor
    window.put('\r');
    window.write(std::string(15, 'x'));
    frame();
    renderer.startOver(8, 3);
    VtScreen small(8, 3, true);
    small.feed(renderer.frame(window));
    EXPECT_EQ(small.unexpected, "");
    EXPECT_TRUE(small.shows(window));
    EXPECT_EQ(small.col(), 8);  // the view moved only as far as the cursor needed
    EXPECT_EQ(small.row(), 3);
    window.write("\r");
    small.feed(renderer.frame(window));
    EXPECT_TRUE(small.shows(window));
    EXPECT_EQ(small.col(), 1);
    renderer.startOver(20, 6);
    frame();
}

// The view's top follows the cursor up to the window's first row, not one short of it.
TEST_F(RendererTest, SmallerTerminalShowsTheFirstRowWhenTheCursorIsOnIt) {
    renderer.startOver(8, 3);
    VtScreen small(8, 3, true);
    fillRows('a');  // the cursor on the last row: the view shows rows 4 to 6
    small.feed(renderer.frame(window));
    EXPECT_EQ(small.rowText(1), "dddddddd");
    window.clear();
    window.write("top");
    small.feed(renderer.frame(window));
    EXPECT_TRUE(small.shows(window));
    EXPECT_EQ(small.rowText(1), "top     ");
    EXPECT_EQ(small.row(), 1);
}

// The price of a jump over n cells is the length of the sequence that makes it.
TEST(CursorMotion, PriceOfAJumpIsItsLength) {
    for (int n : {1, 2, 9, 10, 99, 100}) {
        std::string out;
        esc::appendMove(out, 1, 1, 1 + n, 1);
        EXPECT_EQ(static_cast<int>(out.size()), esc::csiLength(n)) << n;
    }
}

}  // namespace
}  // namespace quadrelo
