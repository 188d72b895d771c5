#pragma once
// Small helpers shared by the fuzz targets: reading the fuzzer's bytes and
// stopping loudly when a property does not hold.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace quadrelo::fuzzing {

[[noreturn]] inline void fail(const char* target, const char* what) {
    std::fprintf(stderr, "%s: %s\n", target, what);
    std::abort();
}

// The next byte of the input, or 0 once it is used up.
inline std::uint8_t takeByte(std::string_view& in) {
    if (in.empty()) return 0;
    const auto b = static_cast<std::uint8_t>(in.front());
    in.remove_prefix(1);
    return b;
}

}  // namespace quadrelo::fuzzing
