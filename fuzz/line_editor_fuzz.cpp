// Arbitrary terminal input, split into reads anywhere and spaced by arbitrary
// gaps, decoded into keys and typed into the line editor on a window of an
// arbitrary small size, one key at a time. Every line must come back with at
// most 254 characters and CR LF, hold none of the editing keys, and leave the
// cursor inside the window.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <string_view>

#include "fuzz_support.hpp"
#include "keys/key_decoder.hpp"
#include "screen/line_editor.hpp"
#include "screen/text_window.hpp"

namespace {

using quadrelo::Key;
using quadrelo::KeyDecoder;
using quadrelo::TextWindow;

[[noreturn]] void fail(const char* what) { quadrelo::fuzzing::fail("line editor", what); }

void check(bool condition, const char* what) {
    if (!condition) fail(what);
}

using quadrelo::fuzzing::takeByte;

void collect(KeyDecoder& decoder, std::deque<std::uint8_t>& codes) {
    while (decoder.hasKey()) {
        const Key key = decoder.next();
        if (key.extended) codes.push_back(0);
        codes.push_back(key.code);
    }
}

void checkCursor(const TextWindow& window) {
    check(window.col() >= 1 && window.col() <= window.width(), "cursor column outside the window");
    check(window.row() >= 1 && window.row() <= window.height(), "cursor row outside the window");
}

void checkLine(const std::string& line) {
    check(line.size() >= 2 && line.size() <= quadrelo::kMaxLineLength + 2, "line length");
    check(line.compare(line.size() - 2, 2, "\r\n") == 0, "line does not end with CR LF");
    // The keys that edit the line never become part of it.
    for (std::size_t i = 0; i + 2 < line.size(); ++i) {
        switch (static_cast<std::uint8_t>(line[i])) {
            case 0: case 8: case 13: case 19: case 25: case 26: case 27: case 127:
                fail("an editing key ended up in the line");
            default:
                break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view in(reinterpret_cast<const char*>(data), size);
    TextWindow window(takeByte(in) % 24, takeByte(in) % 8);
    window.textColor(takeByte(in));

    KeyDecoder decoder;
    std::deque<std::uint8_t> codes;
    std::int64_t now = 0;
    while (!in.empty()) {
        const std::uint8_t control = takeByte(in);
        const std::size_t length = std::min<std::size_t>(control & 0x3F, in.size());
        decoder.feed(in.substr(0, length), now);
        in.remove_prefix(length);
        now += control & 0x40 ? KeyDecoder::kEscapeTimeoutMs : 1;
        if (control & 0x80) decoder.expire(now);
        collect(decoder, codes);
    }
    if (const auto due = decoder.deadline()) decoder.expire(*due);
    collect(decoder, codes);

    // Every code goes to the editor; each finished line is checked, and
    // between keys the text stays within the cap, the cursor within the text
    // and within the window. The closing 0, 13, 13 end the last line whether
    // or not the keys stopped half-way through an extended key: one of the
    // first two is taken as an extended code, and an Enter follows.
    quadrelo::LineEditor editor(window);
    codes.push_back(0);
    codes.push_back(13);
    codes.push_back(13);
    for (const std::uint8_t code : codes) {
        if (const auto line = editor.feed(code)) checkLine(*line);
        check(editor.text().size() <= quadrelo::kMaxLineLength, "text beyond the cap");
        check(editor.position() <= editor.text().size(), "cursor beyond the text");
        checkCursor(window);
    }
    check(editor.text().empty(), "the last Enter left text behind");
    return 0;
}
