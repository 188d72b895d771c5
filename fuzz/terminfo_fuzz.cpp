// Compiled terminfo entries, whole, cut short and damaged, through the reader
// of the background-colour-erase flag. The file comes from the user's
// environment, so no bytes may crash the reader or make it read outside
// them, and an entry cut before its flag never claims background-colour
// erase.
//
// Each input is read twice: as it is, and as the entry it describes (sizes
// and flags taken from its first bytes, the rest appended as the sections
// that follow the booleans), whose true answer is known.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_support.hpp"
#include "screen/terminfo.hpp"

namespace {

using quadrelo::terminfo::flag;
using quadrelo::terminfo::kBackgroundColourErase;
using quadrelo::fuzzing::takeByte;

constexpr std::size_t kHeaderBytes = 6 * 2;  // six 16-bit numbers

void check(bool condition, const char* what) {
    if (!condition) quadrelo::fuzzing::fail("terminfo", what);
}

// The flag read from the first `length` bytes, held in a buffer of exactly
// that size so that a read past them is caught.
std::optional<bool> flagOfPrefix(std::string_view bytes, std::size_t length, int index) {
    const auto copy = std::make_unique<char[]>(length);
    if (length > 0) std::memcpy(copy.get(), bytes.data(), length);
    return flag(std::string_view(copy.get(), length), index);
}

// A prefix tells nothing, or what the whole entry tells: the reader never
// answers from a cut entry what the whole would not. Every cut of a short
// input is tried, a spread of them of a long one.
void checkCuts(std::string_view bytes, int index) {
    const std::optional<bool> whole = flagOfPrefix(bytes, bytes.size(), index);
    const std::size_t step = std::max<std::size_t>(1, bytes.size() / 256);
    for (std::size_t length = 0; length < bytes.size(); length += step) {
        const std::optional<bool> cut = flagOfPrefix(bytes, length, index);
        check(!cut || cut == whole, "a cut entry answers otherwise than the whole one");
    }
}

void appendLittle16(std::string& out, int value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

// An entry with up to 255 bytes of names and up to 63 booleans, in either
// format; the input's remaining bytes follow the booleans.
void checkBuiltEntry(std::string_view in) {
    const std::uint8_t shape = takeByte(in);
    const int names = takeByte(in);
    const int booleans = shape & 63;
    std::string entry;
    appendLittle16(entry, (shape & 64) != 0 ? 01036 : 0432);
    for (int size : {names, booleans, 0, 0, 0}) appendLittle16(entry, size);
    entry.append(static_cast<std::size_t>(names), 'n');
    std::string flags;
    for (int i = 0; i < booleans; ++i) flags.push_back(static_cast<char>(takeByte(in) & 1));
    entry += flags;
    entry += in;

    const bool bce = booleans > kBackgroundColourErase && flags[kBackgroundColourErase] == 1;
    check(flagOfPrefix(entry, entry.size(), kBackgroundColourErase) == bce, "the whole entry read wrongly");
    // Cut anywhere before the end of its flag, the entry claims no erase.
    const std::size_t flagEnd = kHeaderBytes + static_cast<std::size_t>(names) + kBackgroundColourErase + 1;
    for (std::size_t length = 0; length < std::min(flagEnd, entry.size()); ++length) {
        check(flagOfPrefix(entry, length, kBackgroundColourErase) != true, "a cut entry claims background-colour erase");
    }
    checkCuts(entry, kBackgroundColourErase);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view in(reinterpret_cast<const char*>(data), size);
    checkCuts(in, kBackgroundColourErase);
    // Any index, the negative ones included.
    if (size > 0) checkCuts(in, static_cast<std::int8_t>(data[0]));
    checkBuiltEntry(in);
    return 0;
}
