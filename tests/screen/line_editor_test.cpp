#include "screen/line_editor.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "keys/key_codes.hpp"

namespace quadrelo {
namespace {

using extended::kEnd, extended::kF1, extended::kHome, extended::kKeypadSlash, extended::kLeft, extended::kRight;

// Feeds key codes as the key read delivers them (an extended key as 0 and its
// code) and keeps the line Enter finished, if any.
struct EditRun {
    explicit EditRun(std::initializer_list<int> codes, int width = 20, int height = 3) : window(width, height) {
        for (int c : codes) {
            if (auto finished = editor.feed(static_cast<std::uint8_t>(c))) line = *finished;
        }
    }
    TextWindow window;
    LineEditor editor{window};
    std::optional<std::string> line;
};

struct EditCase {
    const char* name;
    std::initializer_list<int> keys;
    std::string line;
    std::string shown;  // row 1 of the window
};

TEST(LineEditor, Cases) {
    const EditCase cases[] = {
        {"plain", {'4', '2', 13}, "42\r\n", "42"},
        {"left_left_overwrites", {'1', '2', 0, kLeft, 0, kLeft, '9', 13}, "92\r\n", "92"},
        {"home_then_enter_returns_whole_line", {'1', '2', '3', 0, kHome, 13}, "123\r\n", "123"},
        {"backspace_inside_text_does_nothing", {'1', '2', 0, kLeft, 8, 13}, "12\r\n", "12"},
        {"backspace_at_end_removes", {'1', '2', 8, '5', 13}, "15\r\n", "15"},
        {"ctrl_s_is_backspace", {'1', '2', 19, 13}, "1\r\n", "1"},
        {"escape_clears_from_inside", {'1', '2', '3', 0, kLeft, 0, kLeft, 27, '7', 13}, "7\r\n", "7"},
        {"ctrl_y_clears", {'1', '2', 25, 13}, "\r\n", ""},
        {"ctrl_z_ignored", {'1', 26, '2', 13}, "12\r\n", "12"},
        {"right_and_end_move_without_changing",
         {'1', '2', '3', 0, kHome, 0, kRight, 'x', 0, kEnd, '4', 13},
         "1x34\r\n",
         "1x34"},
        {"keypad_slash_types_slash", {'1', 0, kKeypadSlash, '2', 13}, "1/2\r\n", "1/2"},
        {"other_extended_keys_ignored", {'1', 0, kF1, '2', 13}, "12\r\n", "12"},
        {"left_at_start_does_nothing", {0, kLeft, '5', 13}, "5\r\n", "5"},
        // Right at the end leaves the cursor on the text's end: Backspace
        // still removes the last character, and typing goes on from there.
        {"right_at_end_does_nothing", {'1', '2', 0, kRight, 8, '5', 13}, "15\r\n", "15"},
        {"control_codes_are_typed", {'1', 9, '2', 13}, "1\t2\r\n", "1\t2"},
    };
    for (const auto& c : cases) {
        EditRun run(c.keys);
        EXPECT_EQ(run.line, c.line) << c.name;
        EXPECT_EQ(run.editor.text(), "") << c.name << ": Enter starts a new line";
        std::string row = run.window.rowText(1);
        row.erase(row.find_last_not_of(' ') + 1);
        EXPECT_EQ(row, c.shown) << c.name;
        EXPECT_EQ(run.window.row(), 2) << c.name << ": Enter moves to the next line";
        EXPECT_EQ(run.window.col(), 1) << c.name;
    }
}

TEST(LineEditor, NothingIsFinishedBeforeEnter) {
    EditRun run({'1', 0, kHome, 27, '2', 0});
    EXPECT_EQ(run.line, std::nullopt);
    EXPECT_EQ(run.editor.text(), "2");
    // The 0 of an extended key waits for its code: Enter's code 13 is not
    // an Enter when it follows it.
    EXPECT_EQ(run.editor.feed(13), std::nullopt);
    EXPECT_EQ(run.editor.feed(13), "2\r\n");
}

TEST(LineEditor, HomeMovesTheCursorToTheStartOfTheText) {
    EditRun run({'1', '2', '3', 0, kHome}, 20, 3);
    EXPECT_EQ(run.editor.position(), 0u);
    EXPECT_EQ(run.editor.text(), "123");
    EXPECT_EQ(run.window.col(), 1);
    // Typing there overwrites the first character.
    run.editor.feed('9');
    EXPECT_EQ(run.editor.text(), "923");
    EXPECT_EQ(run.window.col(), 2);
}

TEST(LineEditor, The255thCharacterIsNeitherStoredNorEchoed) {
    TextWindow window(80, 10);
    LineEditor editor(window);
    for (int i = 0; i < 254; ++i) editor.feed('a');
    EXPECT_EQ(editor.text(), std::string(254, 'a'));
    // 254 characters fill three rows and 14 columns.
    EXPECT_EQ(window.row(), 4);
    EXPECT_EQ(window.col(), 15);
    editor.feed('b');
    EXPECT_EQ(editor.text(), std::string(254, 'a'));
    EXPECT_EQ(editor.position(), 254u);
    EXPECT_EQ(window.col(), 15);
    EXPECT_EQ(window.rowText(4), std::string(14, 'a') + std::string(66, ' '));
    // Backspace makes room again.
    editor.feed(8);
    editor.feed('c');
    EXPECT_EQ(editor.feed(13), std::string(253, 'a') + "c\r\n");
}

TEST(LineEditor, BackspaceAfterWrapBlanksColumnOneAndStaysThere) {
    // Five columns: typing six characters wraps the sixth onto row 2.
    EditRun run({'1', '2', '3', '4', '5', '6', 8, 8, 13}, 5, 4);
    EXPECT_EQ(run.line, "1234\r\n");
    EXPECT_EQ(run.window.rowText(1), "12345");  // the 5 stays shown although removed
    EXPECT_EQ(run.window.rowText(2), "     ");
}

}  // namespace
}  // namespace quadrelo
