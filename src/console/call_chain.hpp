#pragma once
// The chain of the program's own routines that are running, kept by the
// program itself so that the failure report can name them without debug
// information. Each routine opens a frame on entry; the frame closes when
// the routine returns or a failure passes through it.

#include <cstdint>
#include <source_location>
#include <vector>

namespace quadrelo {

struct FrameRecord {
    const char* routine;   // the routine's name, e.g. "SETMATRIXSIZE"
    const char* file;      // its source file
    std::uint32_t line;    // where it opened its frame
};

class CallChain {
public:
    void push(const FrameRecord& frame) { frames_.push_back(frame); }
    void pop() { frames_.pop_back(); }
    // Innermost last.
    const std::vector<FrameRecord>& frames() const { return frames_; }

private:
    std::vector<FrameRecord> frames_;
};

class Frame {
public:
    Frame(CallChain& chain, const char* routine, std::source_location where = std::source_location::current())
        : chain_(chain) {
        chain_.push({routine, where.file_name(), where.line()});
    }
    ~Frame() { chain_.pop(); }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

private:
    CallChain& chain_;
};

}  // namespace quadrelo
