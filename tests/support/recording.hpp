#pragma once
// The windows a real run of the program shows: the program runs a key script
// against an in-memory terminal that keeps a copy of the text window at every
// wait for a key (every frame) and the bytes sent before it.

#include <string>
#include <vector>

#include "app/program.hpp"
#include "console/byte_stream.hpp"
#include "console/console.hpp"
#include "console/terminal.hpp"
#include "screen/text_window.hpp"

namespace quadrelo::testing {

// Each chunk of keys arrives at once; between two chunks the program waits.
class SnapshotTerminal final : public Terminal, private ByteSource {
public:
    SnapshotTerminal(int columns, int rows, std::vector<std::string> chunks, bool backgroundErase)
        : columns_(columns), rows_(rows), chunks_(std::move(chunks)), stream_({.columns = columns, .rows = rows}, backgroundErase) {}

    void watch(const Console& console) { console_ = &console; }

    TerminalSize size() const override { return {.columns = columns_, .rows = rows_}; }
    void present(const TextWindow& window) override { pending_ += stream_.frame(window); }
    InputEvent next(int timeoutMs) override { return stream_.nextInput(*this, timeoutMs); }
    std::int64_t nowMs() override { return now_ += 1000; }
    std::uint32_t tickMs() override { return 4242; }
    void sleepMs(unsigned) override {}
    void setTitle(std::string_view text) override { pending_ += ByteStream::titleBytes(text); }
    void writeError(std::string_view) override {}
    void restore() override {}

    std::vector<TextWindow> windows;   // the window at each wait for a key
    std::vector<std::string> written;  // the bytes sent before each of those waits

private:
    ByteEvent readByte(int timeoutMs) override;

    int columns_;
    int rows_;
    std::vector<std::string> chunks_;
    std::size_t next_ = 0;
    std::string current_;
    std::size_t offset_ = 0;
    std::string pending_;
    std::int64_t now_ = 0;
    const Console* console_ = nullptr;
    ByteStream stream_;
};

struct Recording {
    std::vector<TextWindow> windows;
    std::vector<std::string> written;
    int columns;
    int rows;
};

Recording record(int columns, int rows, std::vector<std::string> keys, void (*prepare)(Program&) = nullptr,
                 bool backgroundErase = false);

// A full-size equation system with the generator's whole numbers in -50..50.
void equationSystem100(Program& program);

}  // namespace quadrelo::testing
