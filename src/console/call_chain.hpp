#pragma once
// The chain of the program's own routines that are running, kept by the
// program itself so that the failure report can name them without debug
// information. Each routine opens a frame on entry; the frame closes when
// the routine returns or a failure passes through it.

#include <cstdint>
#include <vector>

namespace quadrelo {

// A place in the program's source, taken where a call is written: as a
// default argument, SourceSite::here() names the caller's file and line. The
// compiler builtins do this with every compiler the program supports, also
// where the standard library has no std::source_location.
struct SourceSite {
    const char* file;
    std::uint32_t line;

    static constexpr SourceSite here(const char* file = __builtin_FILE(), std::uint32_t line = __builtin_LINE()) {
        return {file, line};
    }
};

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
    Frame(CallChain& chain, const char* routine, SourceSite where = SourceSite::here()) : chain_(chain) {
        chain_.push({routine, where.file, where.line});
    }
    ~Frame() { chain_.pop(); }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

private:
    CallChain& chain_;
};

}  // namespace quadrelo
