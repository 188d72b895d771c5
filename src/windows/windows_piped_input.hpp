#pragma once
// Keys from a pipe or a file on Windows: the bytes a terminal would send.
// A console's input handle can be waited on; a pipe's cannot (it counts as
// ready whether or not bytes wait in it), so a wait with a time limit, the
// one a half-arrived Escape sequence needs, looks at what the pipe holds
// and sleeps in short steps between the looks, up to the limit. A wait
// without a limit blocks in the read itself, and a file never makes a read
// wait at all. Pure: the pipe is reached through `Pipe`.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "console/byte_stream.hpp"

namespace quadrelo {

// What the piped input needs of the system.
class Pipe {
public:
    // How many bytes wait in the pipe; nullopt when that cannot be told (a
    // file, or a pipe whose writer has gone), where a read does not wait.
    virtual std::optional<std::size_t> waiting() = 0;
    // Reads up to `size` bytes, waiting for the first; 0 at the end of the
    // input or on a failure.
    virtual std::size_t read(char* to, std::size_t size) = 0;
    virtual std::int64_t nowMs() = 0;
    virtual void sleepMs(unsigned ms) = 0;

protected:
    ~Pipe() = default;
};

class PipedBytes final : public ByteSource {
public:
    // Short enough that a byte arriving in the middle of a sequence is read
    // long before the sequence's own deadline.
    static constexpr unsigned kLookEveryMs = 5;

    explicit PipedBytes(Pipe& pipe) : pipe_(pipe) {}

    ByteEvent readByte(int timeoutMs) override;
    std::int64_t nowMs() override { return pipe_.nowMs(); }

private:
    bool waitForBytes(int timeoutMs);

    Pipe& pipe_;
    char bytes_[4096];
    std::size_t start_ = 0;
    std::size_t end_ = 0;
};

}  // namespace quadrelo
