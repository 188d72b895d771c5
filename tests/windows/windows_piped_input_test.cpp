// Keys from a pipe on Windows: a wait with a time limit (a pending Escape's)
// looks at the pipe a few times and sleeps between the looks, and bytes that
// come during the wait are read as soon as a look finds them.
#include "windows/windows_piped_input.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "keys/key_decoder.hpp"

namespace quadrelo {
namespace {

// A pipe whose writer sends each piece of bytes at its time; the clock moves
// only when the reader sleeps or blocks in a read, as a real one would have
// moved while it waited. A reader that never waits never sees time pass:
// past kMaxLooks the pipe gives up and reports the end.
class ScriptedPipe final : public Pipe {
public:
    static constexpr int kMaxLooks = 1000;

    explicit ScriptedPipe(std::vector<std::pair<std::int64_t, std::string>> pieces) : pieces_(std::move(pieces)) {}

    std::optional<std::size_t> waiting() override {
        if (++looks > kMaxLooks || tellsNothing) return std::nullopt;
        return arrived().size();
    }
    std::size_t read(char* to, std::size_t size) override {
        ++reads;
        if (looks > kMaxLooks) return 0;
        if (arrived().empty()) {
            if (next_ == pieces_.size()) return 0;
            now_ = std::max(now_, pieces_[next_].first);  // blocks until the next piece
        }
        const std::string bytes = arrived().substr(0, size);
        taken_ += bytes.size();
        std::copy(bytes.begin(), bytes.end(), to);
        return bytes.size();
    }
    std::int64_t nowMs() override { return now_; }
    void sleepMs(unsigned ms) override { now_ += ms; }

    int looks = 0;
    int reads = 0;
    bool tellsNothing = false;  // as a file, or a pipe whose writer has gone

private:
    // What the writer has sent by now and the reader has not taken.
    std::string arrived() {
        while (next_ < pieces_.size() && pieces_[next_].first <= now_) sent_ += pieces_[next_++].second;
        return sent_.substr(taken_);
    }

    std::vector<std::pair<std::int64_t, std::string>> pieces_;
    std::size_t next_ = 0;
    std::string sent_;
    std::size_t taken_ = 0;
    std::int64_t now_ = 0;
};

struct Typed {
    InputEvent event;
    std::int64_t atMs;
};

// The console's way of asking: what has come, then a wait without end.
Typed nextKey(ByteStream& stream, PipedBytes& bytes, ScriptedPipe& pipe) {
    InputEvent event = stream.nextInput(bytes, 0);
    if (event.kind == InputEvent::Kind::Timeout) event = stream.nextInput(bytes, -1);
    return {event, pipe.nowMs()};
}

TEST(PipedInput, ALoneEscapeWaitsOutItsDeadlineInAFewLooks) {
    ScriptedPipe pipe({{0, "\x1b"}});
    PipedBytes bytes(pipe);
    ByteStream stream({}, false);
    const Typed escape = nextKey(stream, bytes, pipe);
    ASSERT_EQ(escape.event.kind, InputEvent::Kind::Key);
    EXPECT_EQ(escape.event.key, (Key{false, 27}));
    EXPECT_EQ(escape.atMs, KeyDecoder::kEscapeTimeoutMs);
    // One read took the Escape; the looks after it span the 25 ms.
    EXPECT_EQ(pipe.reads, 1);
    EXPECT_LE(pipe.looks, 8);
    EXPECT_EQ(nextKey(stream, bytes, pipe).event.kind, InputEvent::Kind::EndOfInput);
}

// A sequence that comes in two pieces is one key: the wait for the Escape's
// deadline ends at the first look after the rest arrived, well before it.
TEST(PipedInput, TheRestOfASequenceIsReadWhenItComes) {
    ScriptedPipe pipe({{0, "\x1b"}, {12, "[A"}, {500, "x"}});
    PipedBytes bytes(pipe);
    ByteStream stream({}, false);
    const Typed up = nextKey(stream, bytes, pipe);
    ASSERT_EQ(up.event.kind, InputEvent::Kind::Key);
    EXPECT_EQ(up.event.key, (Key{true, 72}));
    EXPECT_LE(up.atMs, 12 + static_cast<std::int64_t>(PipedBytes::kLookEveryMs));
    // Nothing pending: the wait blocks in the read itself, without looking.
    const int looksBefore = pipe.looks;
    const Typed x = nextKey(stream, bytes, pipe);
    EXPECT_EQ(x.event.key, (Key{false, 'x'}));
    EXPECT_EQ(x.atMs, 500);
    EXPECT_EQ(pipe.looks, looksBefore + 1) << "only the look that found the pipe empty";
}

// Taking only what has come looks once and never sleeps; a pipe that cannot
// be looked at (a file, a writer gone) is read at once.
TEST(PipedInput, AWaitOfZeroLooksOnceAndAnUnknownPipeIsRead) {
    ScriptedPipe pipe({{100, "a"}});
    PipedBytes bytes(pipe);
    EXPECT_EQ(bytes.readByte(0).kind, ByteEvent::Kind::Timeout);
    EXPECT_EQ(pipe.looks, 1);
    EXPECT_EQ(pipe.nowMs(), 0);
    pipe.tellsNothing = true;
    const ByteEvent a = bytes.readByte(0);
    EXPECT_EQ(a.kind, ByteEvent::Kind::Byte);
    EXPECT_EQ(a.byte, 'a');
    EXPECT_EQ(bytes.readByte(0).kind, ByteEvent::Kind::EndOfInput);
}

}  // namespace
}  // namespace quadrelo
