/*
 * Turns a terminal's bytes into keys and replies, and windows into bytes through the renderer.
 * `next` feeds bytes from a ByteSource into the key decoder until it holds a reply or a key. Each
 * wait is bounded by the caller's timeout and by the decoder's deadline for an unfinished
 * sequence. `nextInput` calls `next` in a loop and drops the replies.
 */
#include "console/byte_stream.hpp"

#include <algorithm>

#include "screen/escapes.hpp"

namespace quadrelo {

ByteStream::ByteStream(TerminalSize size, bool erasesWithBackground) {
    renderer_.setBackgroundErase(erasesWithBackground);
    startOver(size);
}

std::string ByteStream::titleBytes(std::string_view text) {
    std::string bytes(esc::kSaveTitle);
    return bytes += esc::title(text);
}

ByteStream::Step ByteStream::next(ByteSource& source, int timeoutMs) {
    // An absolute end time exists only for a positive timeout. For 0 or a negative timeout it
    // stays 0 and is never compared.
    const std::int64_t end = timeoutMs > 0 ? source.nowMs() + timeoutMs : 0;
    for (;;) {
        // A reply is handed out before any key, so a key already decoded waits for a later call.
        if (auto reply = decoder_.takeReply()) return {.input = {}, .reply = reply};
        if (decoder_.hasKey()) return {.input = {.kind = InputEvent::Kind::Key, .key = decoder_.next()}, .reply = {}};
        // Wait no longer than the caller allows, nor past the moment the
        // sequence in progress must be resolved.
        int wait = timeoutMs;
        // A poll (0) ignores the deadline, so it never stalls on a half-read sequence.
        const std::optional<std::int64_t> deadline = timeoutMs == 0 ? std::nullopt : decoder_.deadline();
        if (timeoutMs > 0) wait = static_cast<int>(std::max<std::int64_t>(0, end - source.nowMs()));
        if (deadline) {
            const auto left = static_cast<int>(std::max<std::int64_t>(0, *deadline - source.nowMs()));
            // An endless wait becomes the time left to the deadline; otherwise the shorter wins.
            // E.g. 500 ms left and a deadline 20 ms away: wait 20.
            wait = wait < 0 ? left : std::min(wait, left);
        }
        const ByteEvent event = source.readByte(wait);
        switch (event.kind) {
            case ByteEvent::Kind::Byte:
                decoder_.feed(event.byte, source.nowMs());
                continue;
            case ByteEvent::Kind::Timeout:
                // The deadline has passed: the decoder resolves the pending sequence, and the loop
                // looks again for a key.
                if (deadline && source.nowMs() >= *deadline) {
                    decoder_.expire(source.nowMs());
                    continue;
                }
                // A timeout caused only by the deadline keeps reading while the caller's time
                // remains. An endless wait never returns Timeout.
                if (timeoutMs < 0 || (deadline && source.nowMs() < end)) continue;
                return {.input = {.kind = InputEvent::Kind::Timeout, .key = {}}, .reply = {}};
            case ByteEvent::Kind::RedrawAll:
                return {.input = {.kind = InputEvent::Kind::RedrawAll, .key = {}}, .reply = {}};
            case ByteEvent::Kind::EndOfInput:
                return {.input = {.kind = InputEvent::Kind::EndOfInput, .key = {}}, .reply = {}};
        }
    }
}

InputEvent ByteStream::nextInput(ByteSource& source, int timeoutMs) {
    for (;;) {
        const Step step = next(source, timeoutMs);
        // Each dropped reply starts a fresh call with the full timeout again.
        if (!step.reply) return step.input;
    }
}

}  // namespace quadrelo
