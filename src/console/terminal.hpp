#pragma once
// What the console needs of a terminal. The real one (posix_terminal.hpp)
// talks to a tty; tests use an in-memory one fed by a key script.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "keys/key_decoder.hpp"
#include "screen/escapes.hpp"
#include "screen/text_window.hpp"

namespace quadrelo {

struct InputEvent {
    // Byte: a byte from a terminal, for the key decoder. Key: a key already
    // decoded by a console that reports raw key events. RedrawAll: what the
    // terminal shows can no longer be trusted (its size changed, or the
    // program continues after a stop, when anything may have been drawn over
    // the window): everything is drawn anew at the current size.
    enum class Kind { Byte, Key, Timeout, RedrawAll, EndOfInput };
    Kind kind = Kind::Timeout;
    std::uint8_t byte = 0;
    Key key;
};

// Standard input was closed or the terminal hung up: no key will ever come.
struct EndOfInput : std::runtime_error {
    EndOfInput() : std::runtime_error("standard input closed") {}
};

class Terminal {
public:
    virtual ~Terminal() = default;

    // The size the text window takes at start-up (80 x 25 when unknown).
    virtual int columns() const = 0;
    virtual int rows() const = 0;
    // The colours the text window starts with: the console's own attribute
    // where the console tells it, light grey on black where it does not.
    virtual std::uint8_t startAttribute() const { return 0x07; }
    // The size now, after a RedrawAll event.
    virtual void currentSize(int& columns, int& rows) const = 0;

    // Whether erasing colours the cells with the current background (the
    // terminal's background-colour erase); when not known, it does not.
    virtual bool erasesWithBackground() const { return false; }

    // Brings the terminal up to date with the window itself, for a console
    // written cell by cell; false: it takes the renderer's bytes instead.
    virtual bool draw(const TextWindow& window) {
        static_cast<void>(window);
        return false;
    }
    // Sends bytes to the terminal (a frame goes in one call).
    virtual void write(std::string_view bytes) = 0;
    // The next input event; timeoutMs < 0 waits as long as it takes.
    virtual InputEvent read(int timeoutMs) = 0;

    virtual std::int64_t nowMs() = 0;         // a monotonic clock for key timing
    virtual std::uint32_t tickMs() = 0;       // the millisecond tick that seeds the random source
    virtual void sleepMs(unsigned ms) = 0;

    // A reply to a query the terminal was sent, taken out of the key stream.
    virtual void replied(const TerminalReply& reply) { static_cast<void>(reply); }
    // A key the console has decoded and is about to hand the program. A
    // terminal that reports raw key events sends the interrupt keys as keys
    // too, which its line mode would have turned into signals: the terminal
    // then sends those signals itself.
    virtual void decoded(const Key& key) { static_cast<void>(key); }

    // Hands the terminal back as it was found (colours, cursor, input mode),
    // once: later calls do nothing.
    virtual void restore() = 0;
    // The column the cursor stands in once the window is shown: a way out that
    // finds it past column 1 leaves the shell on a fresh line.
    virtual void noteCursorColumn(int column) { static_cast<void>(column); }
    // Shows text as the window title, keeping the terminal's own to give back.
    virtual void setTitle(std::string_view text) { write(titleBytes(text)); }
    // Writes to the standard error stream.
    virtual void writeError(std::string_view text) = 0;

protected:
    // The one spelling of a title request: save the terminal's own, show ours.
    static std::string titleBytes(std::string_view text) {
        std::string bytes(esc::kSaveTitle);
        return bytes += esc::title(text);
    }
};

}  // namespace quadrelo
