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

#include "console/terminal.hpp"

namespace quadrelo::testing {

class FakeTerminal final : public Terminal {
public:
    FakeTerminal(int columns = 80, int rows = 25) : columns_(columns), rows_(rows) {}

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

    int columns() const override { return columns_; }
    int rows() const override { return rows_; }
    void currentSize(int& columns, int& rows) const override {
        columns = currentColumns_ ? currentColumns_ : columns_;
        rows = currentRows_ ? currentRows_ : rows_;
    }
    bool erasesWithBackground() const override { return backgroundErase; }
    void write(std::string_view bytes) override {
        output += bytes;
        ++writes;
    }
    InputEvent read(int timeoutMs) override {
        if (beforeRead) beforeRead();
        if (resizePending_) {
            resizePending_ = false;
            return {InputEvent::Kind::RedrawAll, 0, {}};
        }
        if (!decoded_.empty()) {
            const Key key = decoded_.front();
            decoded_.pop_front();
            return {InputEvent::Kind::Key, 0, key};
        }
        if (!chunks_.empty() && offset_ < chunks_.front().size()) {
            return {InputEvent::Kind::Byte, static_cast<std::uint8_t>(chunks_.front()[offset_++]), {}};
        }
        if (timeoutMs >= 0) {
            now_ += timeoutMs;
            return {InputEvent::Kind::Timeout, 0, {}};
        }
        // A blocking wait: the user pauses, then types the next chunk.
        now_ += 1000;
        if (!chunks_.empty()) chunks_.pop_front();
        offset_ = 0;
        if (chunks_.empty()) return {InputEvent::Kind::EndOfInput, 0, {}};
        return read(timeoutMs);
    }
    std::int64_t nowMs() override { return now_; }
    std::uint32_t tickMs() override { return tick; }
    void sleepMs(unsigned ms) override {
        slept += ms;
        now_ += ms;
    }
    void restore() override { ++restored; }
    void writeError(std::string_view text) override { errors += text; }

    std::string output;        // every byte sent to the terminal
    int writes = 0;            // how many writes (frames) it took
    std::string errors;        // the standard error stream
    unsigned slept = 0;        // milliseconds paused
    int restored = 0;
    std::uint32_t tick = 12345;
    bool backgroundErase = false;  // set before the Console is made
    std::function<void()> beforeRead;  // runs as every read starts: a fault may throw from here

private:
    int columns_;
    int rows_;
    int currentColumns_ = 0;
    int currentRows_ = 0;
    bool resizePending_ = false;
    std::deque<Key> decoded_;
    std::deque<std::string> chunks_{std::string()};
    std::size_t offset_ = 0;
    std::int64_t now_ = 1000000;
};

}  // namespace quadrelo::testing
