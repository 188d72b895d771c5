/*
 * Holds one typed line and its cursor, and echoes every edit into the text window so the screen
 * matches text_. feed sends each code to one of three places: extended if the previous code was 0,
 * finish on Enter, and key otherwise. The editing steps keep pos_ <= text_.size() <=
 * kMaxLineLength.
 */
#include "screen/line_editor.hpp"

#include <cassert>

#include "keys/key_codes.hpp"

namespace quadrelo {

namespace {

constexpr std::uint8_t kCtrlS = 19;
constexpr std::uint8_t kCtrlY = 25;
constexpr std::uint8_t kCtrlZ = 26;

}  // namespace

std::optional<std::string> LineEditor::feed(std::uint8_t code) {
    if (extendedNext_) {
        extendedNext_ = false;
        extended(code);
        return std::nullopt;
    }
    // Enter is checked first, so it ends the line and is never typed into it.
    if (code == ascii::kReturn) return finish();
    key(code);
    return std::nullopt;
}

void LineEditor::key(std::uint8_t code) {
    switch (code) {
        case 0: extendedNext_ = true; break;
        case ascii::kBackspace:
        case kCtrlS: backspace(); break;
        case ascii::kEscape:
        case kCtrlY: clearAll(); break;
        case kCtrlZ: break;
        default: type(code); break;
    }
}

void LineEditor::extended(std::uint8_t code) {
    switch (code) {
        case extended::kKeypadSlash: type('/'); break;
        case extended::kHome: home(); break;
        case extended::kLeft: left(); break;
        case extended::kRight: right(); break;
        case extended::kEnd: toEnd(); break;
        default: break;  // other extended keys do nothing here
    }
}

void LineEditor::type(std::uint8_t ch) {
    // At the limit, further characters are dropped. Inside the text they overwrite, so the line
    // only grows at its end.
    if (pos_ >= kMaxLineLength) return;
    if (pos_ < text_.size()) {
        text_[pos_] = static_cast<char>(ch);
    } else {
        text_.push_back(static_cast<char>(ch));
    }
    window_.put(ch);
    ++pos_;
}

void LineEditor::backspace() {
    // The "\b \b" echo erases only the last character shown, which is why Backspace works only
    // with the cursor at the end.
    if (pos_ == 0 || pos_ != text_.size()) return;
    window_.write("\b \b");
    text_.pop_back();
    --pos_;
}

void LineEditor::toEnd() {
    // Echoing the rest of the text moves the window's cursor past it, to the end.
    window_.write(std::string_view(text_).substr(pos_));
    pos_ = text_.size();
}

void LineEditor::clearAll() {
    toEnd();
    while (pos_ > 0) backspace();
}

void LineEditor::home() {
    for (; pos_ > 0; --pos_) window_.put('\b');
}

void LineEditor::left() {
    if (pos_ == 0) return;
    window_.put('\b');
    --pos_;
}

void LineEditor::right() {
    if (pos_ >= text_.size()) return;
    window_.put(static_cast<std::uint8_t>(text_[pos_]));
    ++pos_;
}

std::string LineEditor::finish() {
    assert(text_.size() <= kMaxLineLength && pos_ <= text_.size());
    window_.write("\r\n");
    std::string line = std::move(text_) + "\r\n";
    // A moved-from string is valid but unspecified, so clearing it leaves an empty line for the
    // next key.
    text_.clear();
    pos_ = 0;
    return line;
}

}  // namespace quadrelo
