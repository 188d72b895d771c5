/*
 * Serves bytes one at a time from a 4096-byte buffer, refilling it from the pipe only when it is
 * empty, after waitForBytes has polled within the timeout.
 */
#include "windows/windows_piped_input.hpp"

#include <algorithm>

namespace quadrelo {

// Whether a read would find bytes (or the end) before `timeoutMs` is up.
bool PipedBytes::waitForBytes(int timeoutMs) {
    // No limit: the read itself blocks.
    if (timeoutMs < 0) return true;
    const std::int64_t deadline = pipe_.nowMs() + timeoutMs;
    for (;;) {
        const std::optional<std::size_t> waiting = pipe_.waiting();
        // nullopt means a read will not wait, so it can go ahead.
        if (!waiting || *waiting > 0) return true;
        const std::int64_t left = deadline - pipe_.nowMs();
        if (left <= 0) return false;
        pipe_.sleepMs(static_cast<unsigned>(std::min<std::int64_t>(left, kLookEveryMs)));
    }
}

ByteEvent PipedBytes::readByte(int timeoutMs) {
    ByteEvent event;
    if (start_ == end_) {
        if (!waitForBytes(timeoutMs)) return event;  // a Timeout
        const std::size_t count = pipe_.read(bytes_, sizeof bytes_);
        // Nothing read is the end of the input or a failure; both end the input.
        if (count == 0) {
            event.kind = ByteEvent::Kind::EndOfInput;
            return event;
        }
        start_ = 0;
        end_ = count;
    }
    event.kind = ByteEvent::Kind::Byte;
    event.byte = static_cast<std::uint8_t>(bytes_[start_++]);
    return event;
}

}  // namespace quadrelo
