/*
 * Runs the real program against a SnapshotTerminal and returns what it captured. Each blocking
 * read that finds the current key chunk used up stores the console's window and the bytes
 * presented since the last such read, then loads the next chunk.
 */
#include "support/recording.hpp"

#include <memory>
#include <random>

#include "matrix/bounded_draw.hpp"

namespace quadrelo::testing {

ByteEvent SnapshotTerminal::readByte(int timeoutMs) {
    if (offset_ < current_.size()) return {.kind = ByteEvent::Kind::Byte, .byte = static_cast<std::uint8_t>(current_[offset_++])};
    // A non-negative timeout is a poll: it reports Timeout without loading the next chunk or
    // recording a frame.
    if (timeoutMs >= 0) return {.kind = ByteEvent::Kind::Timeout, .byte = 0};
    windows.push_back(console_->window());
    written.push_back(std::move(pending_));
    pending_.clear();
    // The last frame is recorded before EndOfInput, so the final screen is kept.
    if (next_ == chunks_.size()) return {.kind = ByteEvent::Kind::EndOfInput, .byte = 0};
    current_ = chunks_[next_++];
    offset_ = 0;
    return readByte(timeoutMs);
}

Recording record(int columns, int rows, std::vector<std::string> keys, void (*prepare)(Program&), bool backgroundErase) {
    SnapshotTerminal terminal(columns, rows, std::move(keys), backgroundErase);
    Console console(terminal);
    // Must come before run, since every recorded frame reads the window through console_.
    terminal.watch(console);
    auto program = std::make_unique<Program>(console);
    if (prepare) prepare(*program);
    program->run();
    return {std::move(terminal.windows), std::move(terminal.written), columns, rows};
}

void equationSystem100(Program& program) {
    program.MAX = 100;
    program.EQSYS = true;
    std::mt19937 rng(2024);
    fillRandom(program.MAT1, 100, 1, rng, 101, 50);
}

}  // namespace quadrelo::testing
