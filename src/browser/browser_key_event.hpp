#pragma once
// A browser's key events, as the page's listeners pass them on, turned into
// the raw key events the key rules take. A browser reports each press and
// release with the physical key (`code`, such as "Numpad9" or "AltRight"),
// what it types (`key`: one character, or a name such as "Enter"), auto-repeat
// and the modifiers held, so every key rule holds there as on a PC console.
// Pure, so that it builds and is tested on every platform.
//
// Text pasted into the page is typed as keys: each line end as Enter. Text
// that an on-screen keyboard commits is typed as the keys a PC keyboard types
// it with, through the same key rules.

#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>

#include "keys/key_event.hpp"
#include "keys/key_layout.hpp"

namespace quadrelo {

struct BrowserKeyEvent {
    bool down = true;     // keydown; false for keyup
    bool repeat = false;  // a keydown of auto-repeat
    std::string_view code;
    std::u32string_view key;  // the code points of the event's `key`
    bool shift = false;
    bool ctrl = false;
    bool alt = false;  // either Alt (or AltGraph) held
};

// The PC key a `code` names, with the E0 prefix as `enhanced`; scan code 0
// for a key no PC keyboard has.
PcKey pcKeyOfCode(std::string_view code);

// The character a key types in the window's character set, as a PC console
// reports it with the key: the browser's own character where it gives one
// and Ctrl does not change it; otherwise what the key types on the US layout
// (Ctrl+A is 1, Enter 13); 0 for none.
std::uint8_t characterOf(const BrowserKeyEvent& event, const PcKey& key);

class BrowserKeys {
public:
    // The raw key event a browser key event stands for.
    RawKeyEvent rawKeyEvent(const BrowserKeyEvent& event);
    // Feeds one event to the key rules and appends the key it gives, if any.
    void translate(const BrowserKeyEvent& event, std::deque<Key>& keys);
    // Types text an on-screen keyboard committed: each character as a press
    // and release of the US layout's key for it, with Shift as it needs (a
    // line end is Enter); a character no key types, as a key of its own that
    // types it; control characters other than tab are dropped.
    void typeText(std::u32string_view text, std::deque<Key>& keys);

private:
    KeyModifiers altKeys(const BrowserKeyEvent& event, const PcKey& key);
    void feed(const RawKeyEvent& event, std::deque<Key>& keys);

    KeyRules rules_;
    bool leftAltDown_ = false;
    bool rightAltDown_ = false;
};

// The keys pasted text types: each line end (CR LF, LF or CR) is Enter, a tab
// is Tab, other control characters are dropped, and every other character
// is typed as itself (in the window's character set).
void appendPastedKeys(std::u32string_view text, std::deque<Key>& keys);

}  // namespace quadrelo
