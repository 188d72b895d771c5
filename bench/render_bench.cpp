// What a frame costs on the wire, and how long a key takes to reach its frame.
//
// Byte figures: the real program runs a key script against an in-memory
// terminal with background-colour erase that keeps a copy of the text window
// at every wait for a key; the real renderer then replays those windows into
// a buffer. Each figure is set
// beside two others computed here, apart from the renderer's code:
//   bound  the least a diffing renderer must send: for every run of cells
//          that look different, one cursor placement, one SGR per change of
//          colours within it and the characters' bytes, then the placement of
//          the cursor if it is not already where the window wants it (a first
//          frame starts from an erased screen: one SGR and the erase);
//   naive  a renderer that repaints the whole window, a cursor placement per
//          row and a full SGR before every cell.
// The exact counts are in each line's label; the counters give the ratios.
//
// Key figures: the program runs on its own thread; the terminal's blocking
// read hands it a key and notes the time, and the next blocking read (which
// comes only after the frame was written) notes the finish.

#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/program.hpp"
#include "console/byte_stream.hpp"
#include "console/console.hpp"
#include "console/terminal.hpp"
#include "screen/glyphs.hpp"
#include "screen/renderer.hpp"
#include "screen/text_window.hpp"
#include "support/recording.hpp"
#include "wire_bound.hpp"

namespace quadrelo {
namespace {

using Clock = std::chrono::steady_clock;

using testing::equationSystem100;
using testing::record;
using testing::Recording;

// ---------------------------------------------------------------------------
// The least bytes a renderer that sends only what looks different can send.

using bench::bgCode;
using bench::digits;
using bench::fgCode;
using bench::looksSame;

std::size_t placementBytes(int col, int row) { return 4 + digits(row) + digits(col); }  // ESC [ row ; col H

class BoundModel {
public:
    // Bytes for the terminal to go from what it shows to `next`.
    std::size_t frame(const TextWindow& next) {
        std::size_t bytes = 0;
        if (shown_.empty()) {
            // Erase in the window's background: one full SGR and ESC [ 2 J.
            const std::uint8_t base = next.at(1, 1).attr;
            width_ = next.width();
            shown_.assign(static_cast<std::size_t>(next.width() * next.height()), Cell{' ', base});
            bytes += 4 + digits(fgCode(base)) + 1 + digits(bgCode(base)) + 4;
            fg_ = fgCode(base);
            bg_ = bgCode(base);
        }
        for (int row = 1; row <= next.height(); ++row) {
            int col = 1;
            while (col <= next.width()) {
                if (looksSame(next.at(col, row), shownAt(col, row))) {
                    ++col;
                    continue;
                }
                if (col != cursorCol_ || row != cursorRow_) bytes += placementBytes(col, row);
                for (; col <= next.width() && !looksSame(next.at(col, row), shownAt(col, row)); ++col) {
                    const Cell& cell = next.at(col, row);
                    const bool fgShows = cell.ch != ' ';
                    const bool fgChange = fgShows && fgCode(cell.attr) != fg_;
                    const bool bgChange = bgCode(cell.attr) != bg_;
                    if (fgChange || bgChange) {
                        bytes += 3;  // ESC [ ... m
                        if (fgChange) bytes += digits(fgCode(cell.attr));
                        if (bgChange) bytes += digits(bgCode(cell.attr));
                        if (fgChange && bgChange) bytes += 1;
                    }
                    if (fgChange) fg_ = fgCode(cell.attr);
                    if (bgChange) bg_ = bgCode(cell.attr);
                    bytes += glyph(cell.ch).size();
                    shownAt(col, row) = cell;
                }
                cursorCol_ = col <= next.width() ? col : 0;  // a pending wrap leaves it unknown
                cursorRow_ = row;
            }
        }
        if (next.col() != cursorCol_ || next.row() != cursorRow_) bytes += placementBytes(next.col(), next.row());
        cursorCol_ = next.col();
        cursorRow_ = next.row();
        return bytes;
    }

private:
    Cell& shownAt(int col, int row) { return shown_[static_cast<std::size_t>((row - 1) * width_ + col - 1)]; }
    std::vector<Cell> shown_;
    int width_ = 0;
    int fg_ = 0;
    int bg_ = 0;
    int cursorCol_ = 0;
    int cursorRow_ = 0;
};

// The peer: the whole window again, every cell with its full SGR.
std::string naiveFrame(const TextWindow& window) {
    std::string out;
    char buffer[32];
    for (int row = 1; row <= window.height(); ++row) {
        std::snprintf(buffer, sizeof buffer, "\x1b[%d;1H", row);
        out += buffer;
        for (int col = 1; col <= window.width(); ++col) {
            const Cell& cell = window.at(col, row);
            std::snprintf(buffer, sizeof buffer, "\x1b[%d;%dm", fgCode(cell.attr), bgCode(cell.attr));
            out += buffer;
            out += glyph(cell.ch);
        }
    }
    std::snprintf(buffer, sizeof buffer, "\x1b[%d;%dH", window.row(), window.col());
    out += buffer;
    return out;
}

// ---------------------------------------------------------------------------
// Byte benchmarks: frame `target` of a recording, after the frames before it.

void frameBytes(benchmark::State& state, const Recording& rec, std::size_t target) {
    if (target >= rec.windows.size()) {
        state.SkipWithError("the key script ended early");
        return;
    }
    Renderer before;
    before.setBackgroundErase(true);
    before.startOver(rec.columns, rec.rows);
    BoundModel bound;
    for (std::size_t i = 0; i < target; ++i) {
        const std::string replay = before.frame(rec.windows[i]);
        // What the renderer produces here is what the program sent (after the title).
        if (rec.written[i].size() < replay.size() || rec.written[i].compare(rec.written[i].size() - replay.size(), replay.size(), replay) != 0) {
            state.SkipWithError("the replayed frame differs from the program's");
            return;
        }
        bound.frame(rec.windows[i]);
    }
    const std::size_t boundBytes = bound.frame(rec.windows[target]);

    std::size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Renderer renderer = before;
        state.ResumeTiming();
        const std::string out = renderer.frame(rec.windows[target]);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    const std::size_t naive = naiveFrame(rec.windows[target]).size();
    // A frame that sends nothing meets its bound exactly and has no finite ratio to the peer.
    state.counters["bytes/bound"] = boundBytes > 0 ? static_cast<double>(bytes) / static_cast<double>(boundBytes) : (bytes == 0 ? 1.0 : 1e9);
    if (bytes > 0) state.counters["naive/bytes"] = static_cast<double>(naive) / static_cast<double>(bytes);
    state.SetLabel("bytes=" + std::to_string(bytes) + " bound=" + std::to_string(boundBytes) +
                   " naive=" + std::to_string(naive) + (bytes <= boundBytes + boundBytes / 10 && naive >= 5 * bytes ? " goal=met" : " goal=MISSED"));
}

const Recording& menuRecording() {
    // Start menu, "y" (the mode line changes), "q" (selects nothing: the same menu again).
    static const Recording rec = record(80, 25, {"y", "q"}, nullptr, true);
    return rec;
}

const Recording& displayRecording(int columns, int rows) {
    static std::optional<Recording> large;
    static std::optional<Recording> small;
    auto& slot = columns > 80 ? large : small;
    if (!slot) slot = record(columns, rows, {"d"}, equationSystem100, true);
    return *slot;
}

// Wide enough for a 100 x 101 row (912 columns) and tall enough for the menu and 100 rows.
constexpr int kLargeColumns = 920;
constexpr int kLargeRows = 125;

void BM_FrameBytes_a_FirstMenu(benchmark::State& state) { frameBytes(state, menuRecording(), 0); }
void BM_FrameBytes_b_AfterY(benchmark::State& state) { frameBytes(state, menuRecording(), 1); }
void BM_FrameBytes_c_Display100x101_920x125(benchmark::State& state) {
    frameBytes(state, displayRecording(kLargeColumns, kLargeRows), 1);
}
void BM_FrameBytes_c_Display100x101_80x25(benchmark::State& state) { frameBytes(state, displayRecording(80, 25), 1); }
void BM_FrameBytes_d_NothingChanged(benchmark::State& state) { frameBytes(state, menuRecording(), 2); }
BENCHMARK(BM_FrameBytes_a_FirstMenu);
BENCHMARK(BM_FrameBytes_b_AfterY);
BENCHMARK(BM_FrameBytes_c_Display100x101_920x125)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameBytes_c_Display100x101_80x25);
BENCHMARK(BM_FrameBytes_d_NothingChanged);

// ---------------------------------------------------------------------------
// Key to finished frame, with the program on its own thread.

class HandoffTerminal final : public Terminal, private ByteSource {
public:
    HandoffTerminal(int columns, int rows)
        : columns_(columns), rows_(rows), stream_({.columns = columns, .rows = rows}, false) {}

    TerminalSize size() const override { return {.columns = columns_, .rows = rows_}; }
    void present(const TextWindow& window) override {
        const std::string bytes = stream_.frame(window);
        if (bytes.empty()) return;
        last_ = bytes;
        bytesWritten += bytes.size();
    }
    InputEvent next(int timeoutMs) override { return stream_.nextInput(*this, timeoutMs); }
    ByteEvent readByte(int timeoutMs) override {
        if (offset_ < current_.size()) return {.kind = ByteEvent::Kind::Byte, .byte = static_cast<std::uint8_t>(current_[offset_++])};
        if (timeoutMs >= 0) return {.kind = ByteEvent::Kind::Timeout, .byte = 0};
        const Clock::time_point idle = Clock::now();
        std::unique_lock lock(mutex_);
        lastTook_ = idle - handedOver_;
        ++waits_;
        changed_.notify_all();
        changed_.wait(lock, [&] { return !queue_.empty() || closed_; });
        if (queue_.empty()) return {.kind = ByteEvent::Kind::EndOfInput, .byte = 0};
        current_ = std::move(queue_.front());
        queue_.pop_front();
        offset_ = 0;
        handedOver_ = Clock::now();
        lock.unlock();
        return readByte(timeoutMs);
    }
    std::int64_t nowMs() override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
    }
    std::uint32_t tickMs() override { return 4242; }
    void sleepMs(unsigned) override {}
    void setTitle(std::string_view text) override {
        last_ = ByteStream::titleBytes(text);
        bytesWritten += last_.size();
    }
    void writeError(std::string_view) override {}
    void restore() override {}

    // Waits until the program waits for a key, and returns how long it took
    // from the key's hand-over to that wait.
    Clock::duration waitIdle(long afterWaits) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return waits_ > afterWaits; });
        return lastTook_;
    }
    long waits() {
        std::lock_guard lock(mutex_);
        return waits_;
    }
    // Sends one key and returns the time to its finished frame.
    Clock::duration press(std::string key) {
        const long before = waits();
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(key));
        }
        changed_.notify_all();
        return waitIdle(before);
    }
    void close() {
        {
            std::lock_guard lock(mutex_);
            closed_ = true;
        }
        changed_.notify_all();
    }

    std::size_t bytesWritten = 0;

private:
    int columns_;
    int rows_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> queue_;
    bool closed_ = false;
    long waits_ = 0;
    Clock::time_point handedOver_ = Clock::now();
    Clock::duration lastTook_{};
    std::string current_;
    std::size_t offset_ = 0;
    std::string last_;
    ByteStream stream_;
};

struct RunningProgram {
    RunningProgram(int columns, int rows, void (*prepare)(Program&))
        : terminal(columns, rows), console(terminal), program(std::make_unique<Program>(console)) {
        if (prepare) prepare(*program);
        thread = std::thread([this] { program->run(); });
        terminal.waitIdle(0);  // the start menu is on the screen
    }
    ~RunningProgram() {
        terminal.close();
        thread.join();
    }
    HandoffTerminal terminal;
    Console console;
    std::unique_ptr<Program> program;
    std::thread thread;
};

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_KeyToFrame_y(benchmark::State& state) {
    RunningProgram run(80, 25, nullptr);
    for (auto _ : state) state.SetIterationTime(seconds(run.terminal.press("y")));
}
BENCHMARK(BM_KeyToFrame_y)->UseManualTime()->Unit(benchmark::kMicrosecond);

void keyToDisplay(benchmark::State& state, int columns, int rows) {
    RunningProgram run(columns, rows, equationSystem100);
    for (auto _ : state) {
        state.SetIterationTime(seconds(run.terminal.press("d")));
        run.terminal.press(" ");  // ends the display's wait: the menu again, not timed
    }
}
void BM_KeyToFrame_d_Eq100_80x25(benchmark::State& state) { keyToDisplay(state, 80, 25); }
void BM_KeyToFrame_d_Eq100_920x125(benchmark::State& state) { keyToDisplay(state, kLargeColumns, kLargeRows); }
BENCHMARK(BM_KeyToFrame_d_Eq100_80x25)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyToFrame_d_Eq100_920x125)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quadrelo
