/*
 * Drives editLine with scripted key codes and checks the returned line, which ends in CR LF, what
 * row 1 of the window shows, and where the cursor is left. EditRun hands the codes one at a time
 * to the editor's key callback. The Cases table covers the editing keys, and two further tests
 * cover the length cap and wrapping past the window's width.
 */
#include "console/line_editor.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>

namespace quadrelo {
namespace {

// Second bytes of extended keys; each is delivered right after a 0.
constexpr std::uint8_t kHome = 71, kLeft = 75, kRight = 77, kEnd = 79, kF1 = 59, kKeypadSlash = 53;

// Runs the editor on a window with key codes as the key read delivers them
// (an extended key as 0 and its code).
struct EditRun {
    explicit EditRun(std::initializer_list<int> codes, int width = 20, int height = 3) : window(width, height) {
        for (int c : codes) keys.push_back(static_cast<std::uint8_t>(c));
        // keys and window are built before the constructor body runs, so the callback can pop keys
        // while editLine works.
        line = editLine(window, [this] {
            // A script that never reaches Enter fails here instead of making the editor wait
            // forever.
            if (keys.empty()) throw std::runtime_error("editor wanted more keys");
            const auto k = keys.front();
            keys.pop_front();
            return k;
        });
    }
    std::deque<std::uint8_t> keys;
    TextWindow window;
    std::string line;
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
        {"right_and_end_move_without_changing", {'1', '2', '3', 0, kHome, 0, kRight, 'x', 0, kEnd, '4', 13}, "1x34\r\n", "1x34"},
        {"keypad_slash_types_slash", {'1', 0, kKeypadSlash, '2', 13}, "1/2\r\n", "1/2"},
        {"other_extended_keys_ignored", {'1', 0, kF1, '2', 13}, "12\r\n", "12"},
        {"left_at_start_does_nothing", {0, kLeft, '5', 13}, "5\r\n", "5"},
        {"control_codes_are_typed", {'1', 9, '2', 13}, "1\t2\r\n", "1\t2"},
    };
    for (const auto& c : cases) {
        EditRun run(c.keys);
        EXPECT_EQ(run.line, c.line) << c.name;
        std::string row = run.window.rowText(1);
        // Strips trailing spaces; for an all-blank row find_last_not_of gives npos, and npos + 1
        // wraps to 0, so the whole row is erased and compares equal to "".
        row.erase(row.find_last_not_of(' ') + 1);
        EXPECT_EQ(row, c.shown) << c.name;
        // Enter leaves every case at column 1 of row 2.
        EXPECT_EQ(run.window.row(), 2) << c.name << ": Enter moves to the next line";
        EXPECT_EQ(run.window.col(), 1) << c.name;
    }
}

TEST(LineEditor, TakesAtMost254Characters) {
    TextWindow window(80, 10);
    int typed = 0;
    // The callback yields 'a' 300 times, then Enter; only the first 254 are kept.
    const std::string line = editLine(window, [&]() -> std::uint8_t { return typed++ < 300 ? 'a' : 13; });
    EXPECT_EQ(line, std::string(254, 'a') + "\r\n");
    // 254 characters fill three rows and 14 columns; the rest were not echoed.
    EXPECT_EQ(window.rowText(4), std::string(14, 'a') + std::string(66, ' '));
}

TEST(LineEditor, BackspaceAfterWrapBlanksColumnOneAndStaysThere) {
    // Five columns: typing six characters wraps the sixth onto row 2.
    EditRun run({'1', '2', '3', '4', '5', '6', 8, 8, 13}, 5, 4);
    // The first backspace blanks the wrapped 6 at row 2, column 1; the second still removes the 5
    // from the line.
    EXPECT_EQ(run.line, "1234\r\n");
    EXPECT_EQ(run.window.rowText(1), "12345");  // the 5 stays shown although removed
    EXPECT_EQ(run.window.rowText(2), "     ");
}

}  // namespace
}  // namespace quadrelo
