#include "console/failure.hpp"

#include <cstring>

// The program's load address, from the linker. WebAssembly has none: its
// data lies at fixed addresses from 0.
#if defined(_WIN32)
extern "C" char __ImageBase;
#elif !defined(__EMSCRIPTEN__)
extern "C" char __executable_start;
#endif

namespace quadrelo {

namespace {

constexpr std::size_t kMaxChainLines = 16;

const char* imageStart() {
#if defined(_WIN32)
    return &__ImageBase;
#elif defined(__EMSCRIPTEN__)
    return nullptr;
#else
    return &__executable_start;
#endif
}

// A stable address for a place in the program: the offset of the routine's
// name within the loaded executable, moved on by the source line. It stays
// the same from run to run of one build and fits eight hex digits.
std::uint32_t addressOf(const char* anchor, std::uint32_t line) {
    const auto offset = reinterpret_cast<std::uintptr_t>(anchor) - reinterpret_cast<std::uintptr_t>(imageStart());
    return static_cast<std::uint32_t>(offset + line);
}

const char* baseName(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

// Written by hand: snprintf would bring its formatting of every type, floating
// point included, into the browser page for this one use.
std::string hex8(std::uint32_t value) {
    std::string digits(8, '0');
    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit, value >>= 4) {
        *digit = "0123456789ABCDEF"[value & 0xF];
    }
    return digits;
}

}  // namespace

RunFailure::RunFailure(std::uint16_t code, const CallChain& chain, SourceSite checkSite)
    : std::runtime_error(code == kInvalidInput ? "Invalid input" : "Input/output error"), code_(code) {
    const auto& frames = chain.frames();
    if (!frames.empty()) {
        const FrameRecord& inner = frames.back();
        stack_.push_back({addressOf(inner.routine, checkSite.line), inner.routine, checkSite.file, checkSite.line});
        for (std::size_t i = frames.size() - 1; i-- > 0 && stack_.size() <= kMaxChainLines;) {
            const FrameRecord& f = frames[i];
            stack_.push_back({addressOf(f.routine, f.line), f.routine, f.file, f.line});
        }
    }
    // The code that started `main`: shown, as start-up code is, by address alone.
    if (stack_.size() <= kMaxChainLines) {
        stack_.push_back({addressOf(imageStart(), 0x1000), nullptr, nullptr, 0});
    }
}

std::string failureReport(const RunFailure& failure) {
    std::string out;
    const auto& stack = failure.stack();
    out += "An unhandled exception occurred at $" + hex8(stack.empty() ? 0 : stack.front().address) + ":\r\n";
    out += std::string(failure.className()) + ": " + failure.what() + "\r\n";
    for (const StackLine& line : stack) {
        out += "  $" + hex8(line.address);
        if (line.routine != nullptr) {
            out += "  ";
            out += line.routine;
            out += ",  line " + std::to_string(line.line) + " of " + baseName(line.file);
        }
        out += "\r\n";
    }
    out += "\r\n";
    return out;
}

}  // namespace quadrelo
