#pragma once
// The US keyboard layout: which key of the main block types which character.
// A terminal reports characters, or keys by their characters; the key rules
// want keys, and the characters they type.

#include <cstdint>
#include <optional>

namespace quadrelo {

// A key of the PC keyboard and, unless it is a key of the main block, whose
// characters the layout gives, the character it types alone (for the
// keypad, with Num Lock on); 0 for none.
struct PcKey {
    std::uint8_t scanCode = 0;
    bool enhanced = false;
    std::uint8_t character = 0;
    friend bool operator==(const PcKey&, const PcKey&) = default;
};

// A key of the main block, with Shift and Ctrl as it is pressed.
struct TypedKey {
    std::uint8_t scanCode = 0;
    bool shift = false;
    bool ctrl = false;
    friend bool operator==(const TypedKey&, const TypedKey&) = default;
};

// The key that types an ASCII character: a control character is Ctrl with
// the key of the character 64 places on (Ctrl+A is 1, Ctrl+[ is ESC), but
// Backspace, Tab, Enter and Escape are keys of their own; DEL is Backspace
// and LF is Ctrl+Enter. Nothing for NUL and bytes past ASCII.
std::optional<TypedKey> keyTyping(std::uint8_t character);

// The character a key types with Shift and Ctrl as held, Alt aside; 0 for
// none. With Ctrl, a letter or one of "@[\]^_" types its control character,
// Space a space, Enter a line feed, and Backspace and Escape themselves; other
// keys type nothing.
std::uint8_t typedCharacter(const PcKey& key, bool shift, bool ctrl);

}  // namespace quadrelo
