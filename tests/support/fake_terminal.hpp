#pragma once
// An in-memory terminal for session tests. Keys come from a script of
// chunks: the bytes of one chunk arrive together, and between two chunks the
// user pauses long enough for a lone Escape to count as Escape. When the
// script is used up, the input ends, which ends the session.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "console/byte_stream.hpp"
#include "console/terminal.hpp"

namespace quadrelo::testing {

class FakeTerminal final : public Terminal, private ByteSource {
public:
    FakeTerminal(int columns = 80, int rows = 25)
        : columns_(columns), rows_(rows), stream_({.columns = columns, .rows = rows}, false) {}

    // Adds one chunk of input.
    FakeTerminal& keys(std::string_view bytes) {
        chunks_.emplace_back(bytes);
        return *this;
    }
    // Each character as its own chunk (Escape alone, for instance).
    FakeTerminal& separateKeys(std::string_view bytes) {
        for (char c : bytes) chunks_.emplace_back(1, c);
        return *this;
    }
    // Keys that arrive decoded, as a console that reports raw key events
    // gives them; they come before any bytes.
    FakeTerminal& decodedKeys(const std::deque<Key>& keys) {
        decoded_.insert(decoded_.end(), keys.begin(), keys.end());
        return *this;
    }
    void resizeTo(int columns, int rows) {
        currentColumns_ = columns;
        currentRows_ = rows;
        resizePending_ = true;
    }

    TerminalSize size() const override {
        return {.columns = currentColumns_ ? currentColumns_ : columns_, .rows = currentRows_ ? currentRows_ : rows_};
    }
    void present(const TextWindow& window) override {
        const std::string bytes = stream_.frame(window);
        if (bytes.empty()) return;
        output += bytes;
        ++writes;
    }
    InputEvent next(int timeoutMs) override {
        if (beforeRead) beforeRead();
        if (!decoded_.empty() && !resizePending_) {
            const Key key = decoded_.front();
            decoded_.pop_front();
            return {.kind = InputEvent::Kind::Key, .key = key};
        }
        const InputEvent event = stream_.nextInput(*this, timeoutMs);
        if (event.kind == InputEvent::Kind::RedrawAll) stream_.startOver(size());
        return event;
    }
    std::int64_t nowMs() override { return now_; }
    std::uint32_t tickMs() override { return tick; }
    void sleepMs(unsigned ms) override {
        slept += ms;
        now_ += ms;
    }
    void setTitle(std::string_view text) override { output += ByteStream::titleBytes(text); }
    void writeError(std::string_view text) override { errors += text; }
    void restore() override { ++restored; }

    std::string output;        // every byte sent to the terminal
    int writes = 0;            // how many writes (frames) it took
    std::string errors;        // the standard error stream
    unsigned slept = 0;        // milliseconds paused
    int restored = 0;
    std::uint32_t tick = 12345;
    std::function<void()> beforeRead;  // runs as every wait for an event starts: a fault may throw from here

private:
    ByteEvent readByte(int timeoutMs) override {
        if (resizePending_) {
            resizePending_ = false;
            return {.kind = ByteEvent::Kind::RedrawAll, .byte = 0};
        }
        if (!chunks_.empty() && offset_ < chunks_.front().size()) {
            return {.kind = ByteEvent::Kind::Byte, .byte = static_cast<std::uint8_t>(chunks_.front()[offset_++])};
        }
        if (timeoutMs >= 0) {
            now_ += timeoutMs;
            return {.kind = ByteEvent::Kind::Timeout, .byte = 0};
        }
        // A blocking wait: the user pauses, then types the next chunk.
        now_ += 1000;
        if (!chunks_.empty()) chunks_.pop_front();
        offset_ = 0;
        if (chunks_.empty()) return {.kind = ByteEvent::Kind::EndOfInput, .byte = 0};
        return readByte(timeoutMs);
    }

    int columns_;
    int rows_;
    int currentColumns_ = 0;
    int currentRows_ = 0;
    bool resizePending_ = false;
    ByteStream stream_;
    std::deque<Key> decoded_;
    std::deque<std::string> chunks_{std::string()};
    std::size_t offset_ = 0;
    std::int64_t now_ = 1000000;
};

}  // namespace quadrelo::testing
