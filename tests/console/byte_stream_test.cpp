// A byte-stream terminal's keys: what a wait of 0 and a wait without end
// each resolve, and the terminal's answers kept apart from the keys.
#include "console/byte_stream.hpp"

#include <gtest/gtest.h>

#include <string>

namespace quadrelo {
namespace {

// Bytes that have all arrived; a wait with a limit passes its whole time.
class ArrivedBytes final : public ByteSource {
public:
    explicit ArrivedBytes(std::string bytes) : bytes_(std::move(bytes)) {}
    ByteEvent readByte(int timeoutMs) override {
        if (next_ < bytes_.size()) return {.kind = ByteEvent::Kind::Byte, .byte = static_cast<std::uint8_t>(bytes_[next_++])};
        if (timeoutMs < 0) return {.kind = ByteEvent::Kind::EndOfInput, .byte = 0};
        now_ += timeoutMs;
        return {};
    }
    std::int64_t nowMs() override { return now_; }

private:
    std::string bytes_;
    std::size_t next_ = 0;
    std::int64_t now_ = 0;
};

// Taking only what has come never turns a lone Escape into a key, however
// late it is asked: the console shows the window first, then waits.
TEST(ByteStream, OnlyAWaitResolvesALoneEscapeAtItsDeadline) {
    ArrivedBytes source("\x1b");
    ByteStream stream({}, false);
    EXPECT_EQ(stream.nextInput(source, 0).kind, InputEvent::Kind::Timeout);
    EXPECT_EQ(stream.nextInput(source, 0).kind, InputEvent::Kind::Timeout);
    const InputEvent escape = stream.nextInput(source, -1);
    ASSERT_EQ(escape.kind, InputEvent::Kind::Key);
    EXPECT_EQ(escape.key, (Key{false, 27}));
    EXPECT_EQ(source.nowMs(), KeyDecoder::kEscapeTimeoutMs);
    EXPECT_EQ(stream.nextInput(source, -1).kind, InputEvent::Kind::EndOfInput);
}

// The answer comes back as a step of its own, before the key typed after it,
// so the backend that asked acts on it before that key is read; a terminal
// that asked nothing never sees it.
TEST(ByteStream, AnAnswerIsAStepOfItsOwnAndNeverAKey) {
    const std::string bytes = "\x1b[?1u" "a";
    ArrivedBytes asked(bytes);
    ByteStream stream({}, false);
    const ByteStream::Step answer = stream.next(asked, -1);
    ASSERT_TRUE(answer.reply);
    EXPECT_EQ(*answer.reply, (TerminalReply{TerminalReply::Kind::KeyboardFlags, 1}));
    const ByteStream::Step a = stream.next(asked, -1);
    EXPECT_FALSE(a.reply);
    EXPECT_EQ(a.input.key, (Key{false, 'a'}));

    ArrivedBytes unasked(bytes);
    ByteStream other({}, false);
    EXPECT_EQ(other.nextInput(unasked, -1).key, (Key{false, 'a'}));
}

}  // namespace
}  // namespace quadrelo
