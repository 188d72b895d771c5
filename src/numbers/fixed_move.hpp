#pragma once
// Appending a short text whose length varies: a copy of one fixed size,
// which the compiler makes in a few wide moves where a copy of the text's own
// length calls the library, then the string cut back to the text's end.

#include <cassert>
#include <cstddef>
#include <string>

namespace quadrelo {

// Appends text[0, length); text must have kMove readable bytes.
template <std::size_t kMove>
void appendByFixedMove(std::string& out, const char* text, std::size_t length) {
    assert(length <= kMove);
    const std::size_t end = out.size() + length;
    out.append(text, kMove);
    out.resize(end);
}

}  // namespace quadrelo
