/*
 * Keeps the text window that writes land in and shows it on the terminal only when a read would
 * block, before a delay, or on request. READKEY splits an extended key into 0 and then its code,
 * holding the code for the next call. readLine feeds those codes to a LineEditor.
 */
#include "console/console.hpp"

#include "screen/escapes.hpp"
#include "screen/line_editor.hpp"

namespace quadrelo {

namespace {

// The window at the terminal's size, asked once: a POSIX terminal asks the
// tty each time.
TextWindow startWindow(const Terminal& terminal) {
    const TerminalSize size = terminal.size();
    return TextWindow(size.columns, size.rows, terminal.startAttribute());
}

}  // namespace

Console::Console(Terminal& terminal) : terminal_(terminal), window_(startWindow(terminal)) {}

void Console::writeLine(std::string_view text) {
    window_.write(text);
    window_.write(kLineEnd);
}

void Console::writeSigned(std::int64_t value) {
    if (value < 0) {
        window_.put('-');
        // Negated as unsigned, so the smallest int64 works: 0 - 2^63 modulo 2^64 is 2^63.
        writeUnsigned(0 - static_cast<std::uint64_t>(value));
    } else {
        writeUnsigned(static_cast<std::uint64_t>(value));
    }
}

void Console::writeUnsigned(std::uint64_t value) {
    std::string digits;
    esc::appendNumber(digits, value);
    window_.write(digits);
}

void Console::present() { terminal_.present(window_); }

// Takes what has already arrived without showing anything; shows the window
// only when the wait would really block.
Key Console::waitForKey() {
    for (;;) {
        InputEvent event = terminal_.next(0);
        if (event.kind == InputEvent::Kind::Timeout) {
            present();
            event = terminal_.next(-1);
        }
        if (event.kind == InputEvent::Kind::Key) return event.key;
        // Any other event, RedrawAll included, is skipped and the loop polls again.
        if (event.kind == InputEvent::Kind::EndOfInput) throw EndOfInput();
    }
}

std::uint8_t Console::READKEY() {
    // The second half of an extended key is returned without reading a key, so the pair always
    // arrives back to back.
    if (pending_) {
        pending_ = false;
        return pendingCode_;
    }
    const Key key = waitForKey();
    if (key.extended) {
        pending_ = true;
        pendingCode_ = key.code;
        return 0;
    }
    return key.code;
}

std::string Console::readLine() {
    LineEditor editor(window_);
    for (;;) {
        // Codes pass through READKEY, so an extended key reaches the editor as 0 and then its
        // code.
        if (auto line = editor.feed(READKEY())) return *std::move(line);
    }
}

void Console::DELAY(unsigned ms) {
    // Shown first so the screen does not lag behind during the pause.
    present();
    terminal_.sleepMs(ms);
}

void Console::setTitle(std::string_view text) { terminal_.setTitle(text); }

}  // namespace quadrelo
