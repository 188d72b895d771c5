#pragma once
// The half of a terminal that speaks in bytes, for any backend whose
// terminal does: its bytes in become keys (the key decoder, within the
// decoder's time limits), and a window out becomes the renderer's bytes.
// The backend reads and writes the bytes; this keeps what the terminal is
// believed to show and what its bytes so far have said.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/terminal.hpp"
#include "keys/key_decoder.hpp"
#include "screen/renderer.hpp"
#include "screen/text_window.hpp"

namespace quadrelo {

// One byte from the terminal, or why there is none: Timeout, RedrawAll and
// EndOfInput mean what they mean for an InputEvent.
struct ByteEvent {
    enum class Kind { Byte, Timeout, RedrawAll, EndOfInput };
    Kind kind = Kind::Timeout;
    std::uint8_t byte = 0;
};

// Where a byte-stream terminal's bytes come from.
class ByteSource {
public:
    // The next byte; timeoutMs < 0 waits as long as it takes.
    virtual ByteEvent readByte(int timeoutMs) = 0;
    virtual std::int64_t nowMs() = 0;

protected:
    ~ByteSource() = default;
};

class ByteStream {
public:
    // What reading gave: an event for the console, or the terminal's answer
    // to a question it was sent, which only the backend that asked acts on.
    struct Step {
        InputEvent input;
        std::optional<TerminalReply> reply;  // set: `input` says nothing
    };

    ByteStream(TerminalSize size, bool erasesWithBackground);

    // The bytes that make the terminal show `window` (the cursor included);
    // empty when it already does.
    std::string frame(const TextWindow& window) { return renderer_.frame(window); }
    // Nothing the terminal shows is known any more: the next frame draws
    // everything on a terminal of this size.
    void startOver(TerminalSize size) { renderer_.startOver(size.columns, size.rows); }

    // The one spelling of a title request: save the terminal's own, show ours.
    static std::string titleBytes(std::string_view text);

    // Reads bytes until they make a key or a reply, or the source has no
    // byte in the time given. A sequence left incomplete is resolved at its
    // deadline, which a wait without end waits for and a wait of 0 does not.
    Step next(ByteSource& source, int timeoutMs);
    // The same for a terminal that was asked nothing: an answer it sends
    // anyway is dropped, as any bytes that are no key are.
    InputEvent nextInput(ByteSource& source, int timeoutMs);

private:
    KeyDecoder decoder_;
    Renderer renderer_;
};

}  // namespace quadrelo
