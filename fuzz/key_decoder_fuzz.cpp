// Arbitrary terminal input, split into reads anywhere and spaced by arbitrary
// gaps. Checks that the decoder never crashes, that expiring at or after the
// deadline leaves nothing pending, that every key is one READKEY can deliver,
// and that reads spaced within the Escape timeout decode exactly like the
// same bytes arriving in one read. Once the input has answered the keyboard
// query, key reports give any key of the PC keyboard, so an extended code
// need only be one that reads as a key.

#include "keys/key_decoder.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <vector>

namespace {

using quadrelo::Key;
using quadrelo::KeyDecoder;

// The extended codes a terminal key can produce, listed independently of the
// decoder's own tables.
constexpr std::array<bool, 256> makeKnownExtended() {
    std::array<bool, 256> known{};
    auto range = [&known](int first, int last) {
        for (int c = first; c <= last; ++c) known[static_cast<std::size_t>(c)] = true;
    };
    range(1, 1);      // Alt+Escape
    range(3, 3);      // Ctrl+2 (NUL)
    range(14, 15);    // Alt+Backspace, Shift+Tab
    range(16, 27);    // Alt+Q..P, [, ]
    range(30, 41);    // Alt+A..L, ;, ', `
    range(43, 53);    // Alt+\, Z..M, ",", ".", "/" and keypad "/"
    range(59, 68);    // F1..F10
    range(71, 73);    // Home, Up, Page Up
    range(75, 77);    // Left, middle, Right
    range(79, 83);    // End, Down, Page Down, Insert, Delete
    range(84, 113);   // Shift, Ctrl, Alt + F1..F10
    range(115, 141);  // Ctrl cursor keys, Alt main row, F11/F12 variants, Ctrl+Up
    range(143, 143);  // Ctrl+middle
    range(145, 149);  // Ctrl+Down, Insert, Delete, Tab, keypad "/"
    range(163, 164);  // Alt+Delete, Alt+keypad "/"
    range(166, 166);  // Alt+Enter
    return known;
}

constexpr std::array<bool, 256> kKnownExtended = makeKnownExtended();

void check(bool condition) {
    if (!condition) std::abort();
}

// Whether the terminal has answered the keyboard query so far.
bool answered(KeyDecoder& decoder, bool before) {
    bool reports = before;
    while (const auto reply = decoder.takeReply()) {
        reports = reports || reply->kind == quadrelo::TerminalReply::Kind::KeyboardFlags;
    }
    return reports;
}

void collect(KeyDecoder& decoder, std::vector<Key>& keys, bool& reports) {
    reports = answered(decoder, reports);
    while (decoder.hasKey()) {
        const Key key = decoder.next();
        // An ordinary 0 would read as the start of an extended key, and DEL
        // always arrives as Backspace; an extended 0 would read as two keys.
        const bool valid =
            key.extended ? (reports ? key.code != 0 : kKnownExtended[key.code]) : key.code != 0 && key.code != 127;
        check(valid);
        keys.push_back(key);
    }
}

void flush(KeyDecoder& decoder, std::vector<Key>& keys, bool& reports) {
    if (const auto due = decoder.deadline()) {
        decoder.expire(*due);
        check(!decoder.deadline().has_value());
    }
    collect(decoder, keys, reports);
}

// Reads a little-endian value of `size` bytes from the front of the input.
std::uint64_t take(std::string_view& in, std::size_t size) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size && !in.empty(); ++i) {
        value |= std::uint64_t{static_cast<std::uint8_t>(in.front())} << (8 * i);
        in.remove_prefix(1);
    }
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view in(reinterpret_cast<const char*>(data), size);
    // The first eight bytes choose a start time anywhere on the clock.
    std::int64_t now = static_cast<std::int64_t>(take(in, 8));

    KeyDecoder wild;   // arbitrary gaps, arbitrary expiries
    KeyDecoder quick;  // the same reads, each within the timeout of the last
    KeyDecoder whole;  // every byte in one read
    std::vector<Key> wildKeys, quickKeys, wholeKeys;
    std::vector<char> all;
    std::int64_t quickNow = 0;
    bool wildReports = false, quickReports = false, wholeReports = false;

    while (!in.empty()) {
        const auto control = static_cast<std::uint8_t>(take(in, 1));
        const std::size_t length = std::min<std::size_t>(control & 0x0F, in.size());
        const std::string_view chunk = in.substr(0, length);
        in.remove_prefix(length);
        const auto gap = static_cast<std::int64_t>(take(in, control & 0x40 ? 2 : 1));

        constexpr std::int64_t kLatest = std::numeric_limits<std::int64_t>::max();
        now = now > kLatest - gap ? kLatest : now + gap;
        wild.feed(chunk, now);
        if (control & 0x80) {
            wild.expire(now);
            const auto due = wild.deadline();
            check(!due || now < *due);
        }
        collect(wild, wildKeys, wildReports);

        if (chunk.empty()) continue;  // time only counts between bytes for `quick`
        quickNow += gap % KeyDecoder::kEscapeTimeoutMs;
        quick.feed(chunk, quickNow);
        collect(quick, quickKeys, quickReports);
        all.insert(all.end(), chunk.begin(), chunk.end());
    }
    flush(wild, wildKeys, wildReports);
    flush(quick, quickKeys, quickReports);

    whole.feed(std::string_view(all.data(), all.size()), 0);
    flush(whole, wholeKeys, wholeReports);
    check(quickKeys == wholeKeys);
    return 0;
}
