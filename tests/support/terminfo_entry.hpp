#pragma once
// Compiled terminfo entries made up for the tests.

#include <initializer_list>
#include <string>

namespace quadrelo::testing {

// A compiled entry with `booleans` flags, those in `set` true.
inline std::string terminfoEntry(int booleans, std::initializer_list<int> set, int magic = 0432) {
    const std::string names = "test|a test terminal";
    std::string out;
    for (int v : {magic, static_cast<int>(names.size() + 1), booleans, 0, 0, 0}) {
        out.push_back(static_cast<char>(v & 0xFF));
        out.push_back(static_cast<char>(v >> 8));
    }
    out += names;
    out.push_back('\0');
    std::string flags(static_cast<std::size_t>(booleans), '\0');
    for (int i : set) flags[static_cast<std::size_t>(i)] = 1;
    return out + flags;
}

}  // namespace quadrelo::testing
