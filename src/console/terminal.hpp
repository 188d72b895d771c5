#pragma once
// What the console needs of a terminal, and all it sees of one: its size and
// colours, a window to show, the next key, the clocks, the title, the error
// stream and the hand-back. How a terminal gets its keys and shows a window
// (bytes and escape sequences, console cells, a page's rows) is its
// backend's own business. The real ones live in src/posix, src/windows and
// src/browser; tests use an in-memory one fed by a key script.

#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "keys/key_codes.hpp"
#include "screen/text_window.hpp"

namespace quadrelo {

struct TerminalSize {
    int columns = 80;
    int rows = 25;
    friend bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

struct InputEvent {
    // Key: the next key for the program. Timeout: none came in the time
    // given. RedrawAll: what the terminal shows could no longer be trusted
    // (its size changed, or the program continues after a stop, when
    // anything may have been drawn over the window), and the next window
    // presented is drawn anew at the current size. EndOfInput: no key will
    // ever come.
    enum class Kind { Key, Timeout, RedrawAll, EndOfInput };
    Kind kind = Kind::Timeout;
    Key key;
};

// Standard input was closed or the terminal hung up: no key will ever come.
struct EndOfInput : std::runtime_error {
    EndOfInput() : std::runtime_error("standard input closed") {}
};

class Terminal {
public:
    virtual ~Terminal() = default;

    // The size now (80 x 25 when unknown): the text window takes it at start-up.
    virtual TerminalSize size() const = 0;
    // The colours the text window starts with: the console's own attribute
    // where the console tells it, light grey on black where it does not.
    virtual std::uint8_t startAttribute() const { return 0x07; }

    // Brings what the terminal shows up to date with the window, the cursor
    // included (a frame goes out at once).
    virtual void present(const TextWindow& window) = 0;
    // The next event; timeoutMs < 0 waits as long as it takes, 0 takes only
    // what has already arrived. A key that arrives in pieces is put together
    // here, within its own time limits.
    virtual InputEvent next(int timeoutMs) = 0;

    virtual std::int64_t nowMs() = 0;    // a monotonic clock for key timing
    virtual std::uint32_t tickMs() = 0;  // the millisecond tick that seeds the random source
    virtual void sleepMs(unsigned ms) = 0;

    // Shows text as the window title, keeping the terminal's own to give back.
    virtual void setTitle(std::string_view text) = 0;
    // Writes to the standard error stream.
    virtual void writeError(std::string_view text) = 0;
    // Hands the terminal back as it was found (colours, cursor, input mode,
    // title), once: later calls do nothing.
    virtual void restore() = 0;
};

}  // namespace quadrelo
