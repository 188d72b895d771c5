#pragma once
// Raw key events, as a PC console or a terminal with the keyboard protocol
// reports them, and the rules that turn them into the codes READKEY returns.
// Pure: fed one event at a time, it keeps only the Alt-keypad number in
// progress.
//
// The rules:
// 1. Releases and presses of modifier keys give nothing, except the release of
//    Alt that ends a keypad number. A repeat counts as a press.
// 2. A press is extended when it types no character, when it is a key of the
//    separate cursor block, keypad "/" or keypad Enter, or when left Alt is
//    held; for its code Alt wins over Ctrl and Ctrl over Shift. Enter (main or
//    keypad) gives 13 alone or with Shift and 10 with Ctrl; Shift+Tab is
//    extended 15.
// 3. An extended key gives its code from extendedCode() (key_codes.hpp). A
//    key of no PC keyboard (scan code 0) that would be extended gives nothing:
//    its code 0 would read as the start of another extended key.
// 4. While either Alt is held, the keypad's digit keys (Num Lock on or off)
//    and the matching keys of the separate cursor block collect a number
//    modulo 256, delivered as an ordinary code on the release of the last Alt
//    held unless it is 0.

#include <cstdint>
#include <optional>

#include "keys/key_codes.hpp"

namespace quadrelo {

struct KeyModifiers {
    bool shift = false;
    bool ctrl = false;
    bool leftAlt = false;
    bool rightAlt = false;
    friend bool operator==(const KeyModifiers&, const KeyModifiers&) = default;
};

struct RawKeyEvent {
    enum class Action : std::uint8_t { Press, Repeat, Release };
    Action action = Action::Press;
    // The key's PC scan code (set 1), with `enhanced` for the keys that the
    // keyboard sends with an E0 prefix: the separate cursor block, keypad "/"
    // and keypad Enter, right Ctrl and right Alt.
    std::uint8_t scanCode = 0;
    bool enhanced = false;
    // The character the key types in the console's code page; 0 for none.
    std::uint8_t character = 0;
    // The modifiers held while the key goes down or up, the key itself
    // included when it is a modifier going down.
    KeyModifiers modifiers;
    friend bool operator==(const RawKeyEvent&, const RawKeyEvent&) = default;
};

// The byte a typed character becomes in the window: Latin-1 as itself,
// anything past it "?", for which the window has no byte.
constexpr std::uint8_t typedByte(std::uint32_t codePoint) {
    return codePoint <= 0xFF ? static_cast<std::uint8_t>(codePoint) : '?';
}

// Whether a code point is text rather than a control character (C0, DEL or
// C1): what a key or a paste types as itself.
constexpr bool isPrintable(std::int64_t codePoint) {
    return codePoint >= ' ' && codePoint != 0x7F && (codePoint < 0x80 || codePoint >= 0xA0);
}

class KeyRules {
public:
    // The key an event gives, if any.
    std::optional<Key> translate(const RawKeyEvent& event);

private:
    std::optional<Key> altEvent(const RawKeyEvent& event);
    std::optional<Key> pressed(const RawKeyEvent& event) const;

    // The number typed on the keypad since Alt went down; none before the
    // first digit.
    std::optional<std::uint8_t> altNumber_;
};

}  // namespace quadrelo
