#pragma once
// The line editor behind every typed number: at most 254 characters, typing
// overwrites when the cursor is inside the text, Backspace only at the end,
// Escape clears, Home/Left/Right/End move, Enter ends the line. Everything is
// echoed into the text window.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "screen/text_window.hpp"

namespace quadrelo {

inline constexpr std::size_t kMaxLineLength = 254;

// Fed one key code at a time, as the program's key read delivers them: an
// extended key is 0 followed by its code. It never waits for anything, so the
// state between two keys can be looked at.
class LineEditor {
public:
    explicit LineEditor(TextWindow& window) : window_(window) {}

    // The finished line, ending with a carriage return and a line feed, once
    // Enter arrives; nothing before. The next key starts a new, empty line.
    std::optional<std::string> feed(std::uint8_t code);

    std::string_view text() const { return text_; }
    // Characters before the cursor.
    std::size_t position() const { return pos_; }

private:
    void key(std::uint8_t code);
    void extended(std::uint8_t code);
    void type(std::uint8_t ch);
    void backspace();
    void toEnd();
    void clearAll();
    void home();
    void left();
    void right();
    std::string finish();

    TextWindow& window_;
    std::string text_;
    std::size_t pos_ = 0;
    bool extendedNext_ = false;
};

}  // namespace quadrelo
