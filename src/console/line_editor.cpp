/*
 * Edits one typed line. editLine reads codes and hands them to a local Editor. The Editor keeps
 * the text and the cursor's index in it, and mirrors each change into the window. The on-screen
 * cursor moves only by writing: backspaces move it left, the text's own characters move it right.
 * A 0 code means the next code is an extended key.
 */
#include "console/line_editor.hpp"

namespace quadrelo {

namespace {

constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kCtrlS = 19;
constexpr std::uint8_t kCtrlY = 25;
constexpr std::uint8_t kCtrlZ = 26;
constexpr std::uint8_t kEscape = 27;
constexpr std::uint8_t kExtSlash = 53;  // keypad "/"
constexpr std::uint8_t kExtHome = 71;
constexpr std::uint8_t kExtLeft = 75;
constexpr std::uint8_t kExtRight = 77;
constexpr std::uint8_t kExtEnd = 79;

class Editor {
public:
    explicit Editor(TextWindow& window) : window_(window) {}

    void type(std::uint8_t ch) {
        // At position 254 and beyond, characters are dropped without echo.
        if (pos_ >= kMaxLineLength) return;
        if (pos_ < text_.size()) {
            // Inside the text a character overwrites rather than inserts, so the length does not
            // change.
            text_[pos_] = static_cast<char>(ch);
        } else {
            text_.push_back(static_cast<char>(ch));
        }
        window_.put(ch);
        ++pos_;
    }
    void backspace() {
        // Works only at the end of the text; with the cursor inside, it does nothing.
        if (pos_ == 0 || pos_ != text_.size()) return;
        // Back, blank, back: the last character is erased on screen and the cursor returns to its
        // cell.
        window_.write("\b \b");
        text_.pop_back();
        --pos_;
    }
    void toEnd() {
        // Moves right by writing out the rest of the text again.
        window_.write(std::string_view(text_).substr(pos_));
        pos_ = text_.size();
    }
    void clearAll() {
        // Goes to the end first, because backspace deletes only there.
        toEnd();
        while (pos_ > 0) backspace();
    }
    void home() {
        for (; pos_ > 0; --pos_) window_.put('\b');
    }
    void left() {
        if (pos_ == 0) return;
        window_.put('\b');
        --pos_;
    }
    void right() {
        if (pos_ >= text_.size()) return;
        window_.put(static_cast<std::uint8_t>(text_[pos_]));
        ++pos_;
    }
    void extended(std::uint8_t code) {
        switch (code) {
            case kExtSlash: type('/'); break;
            case kExtHome: home(); break;
            case kExtLeft: left(); break;
            case kExtRight: right(); break;
            case kExtEnd: toEnd(); break;
            default: break;  // other extended keys do nothing here
        }
    }
    std::string finish() {
        // The window gets the line end too, so the next output starts on a new line.
        window_.write("\r\n");
        return text_ + "\r\n";
    }

private:
    TextWindow& window_;
    std::string text_;
    std::size_t pos_ = 0;
};

}  // namespace

std::string editLine(TextWindow& window, const std::function<std::uint8_t()>& readKey) {
    Editor editor(window);
    for (;;) {
        const std::uint8_t key = readKey();
        switch (key) {
            // The extended code that follows a 0 is read at once.
            case 0: editor.extended(readKey()); break;
            case kEnter: return editor.finish();
            case kBackspace:
            case kCtrlS: editor.backspace(); break;
            case kEscape:
            case kCtrlY: editor.clearAll(); break;
            // Ctrl+Z is swallowed rather than typed.
            case kCtrlZ: break;
            default: editor.type(key); break;
        }
    }
}

}  // namespace quadrelo
