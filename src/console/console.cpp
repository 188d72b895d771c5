#include "console/console.hpp"

#include <algorithm>

#include "screen/escapes.hpp"
#include "screen/line_editor.hpp"

namespace quadrelo {

Console::Console(Terminal& terminal)
    : terminal_(terminal), window_(terminal.columns(), terminal.rows(), terminal.startAttribute()) {
    renderer_.setBackgroundErase(terminal.erasesWithBackground());
    renderer_.startOver(terminal.columns(), terminal.rows());
}

void Console::writeLine(std::string_view text) {
    window_.write(text);
    window_.write(kLineEnd);
}

void Console::writeSigned(std::int64_t value) {
    if (value < 0) {
        window_.put('-');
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

void Console::present() {
    if (!terminal_.draw(window_)) {
        const std::string bytes = renderer_.frame(window_);
        if (!bytes.empty()) terminal_.write(bytes);
    }
    terminal_.noteCursorColumn(window_.col());
}

void Console::handle(const InputEvent& event) {
    switch (event.kind) {
        case InputEvent::Kind::Byte:
            decoder_.feed(event.byte, terminal_.nowMs());
            while (const auto reply = decoder_.takeReply()) terminal_.replied(*reply);
            break;
        case InputEvent::Kind::Key:
            decoder_.push(event.key);
            break;
        case InputEvent::Kind::Timeout:
            decoder_.expire(terminal_.nowMs());
            break;
        case InputEvent::Kind::RedrawAll: {
            int cols = 0;
            int rows = 0;
            terminal_.currentSize(cols, rows);
            renderer_.startOver(cols, rows);
            break;
        }
        case InputEvent::Kind::EndOfInput:
            throw EndOfInput();
    }
}

Key Console::waitForKey() {
    while (!decoder_.hasKey()) {
        // Take what has already arrived without showing anything; show the
        // window only when the wait would really block.
        InputEvent event = terminal_.read(0);
        if (event.kind == InputEvent::Kind::Timeout) {
            present();
            int timeout = -1;
            if (const auto deadline = decoder_.deadline()) {
                timeout = static_cast<int>(std::max<std::int64_t>(0, *deadline - terminal_.nowMs()));
            }
            event = terminal_.read(timeout);
        }
        handle(event);
    }
    const Key key = decoder_.next();
    terminal_.decoded(key);
    return key;
}

std::uint8_t Console::READKEY() {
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
        if (auto line = editor.feed(READKEY())) return *std::move(line);
    }
}

void Console::DELAY(unsigned ms) {
    present();
    terminal_.sleepMs(ms);
}

void Console::setTitle(std::string_view text) { terminal_.setTitle(text); }

}  // namespace quadrelo
