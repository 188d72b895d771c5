#pragma once
// The PC keyboard's main block: every key of it that types a character, with
// its set-1 scan code, the name a browser's key event gives it (`code`) and
// what it types on the US layout, alone and with Shift. The page reads a
// key's scan code here by its `code`; the US layout (key_layout.hpp) finds
// here the key that typed a terminal's character, and what a key types.
// Escape, Backspace, Tab and Enter type their control characters; the
// modifier keys among the main block type nothing and are not listed.

#include <array>
#include <cstdint>
#include <string_view>

#include "keys/key_codes.hpp"

namespace quadrelo {

struct MainBlockKey {
    std::string_view code;
    std::uint8_t scanCode = 0;
    char plain = 0;
    char shifted = 0;
};

// In the order of their scan codes, which run along each row of the keyboard.
inline constexpr std::array kMainBlock = {
    MainBlockKey{"Escape", scan::kEscape, '\x1b', '\x1b'},
    MainBlockKey{"Digit1", scan::kDigit1, '1', '!'},
    MainBlockKey{"Digit2", scan::kDigit2, '2', '@'},
    MainBlockKey{"Digit3", 0x04, '3', '#'},
    MainBlockKey{"Digit4", 0x05, '4', '$'},
    MainBlockKey{"Digit5", 0x06, '5', '%'},
    MainBlockKey{"Digit6", 0x07, '6', '^'},
    MainBlockKey{"Digit7", 0x08, '7', '&'},
    MainBlockKey{"Digit8", 0x09, '8', '*'},
    MainBlockKey{"Digit9", 0x0A, '9', '('},
    MainBlockKey{"Digit0", 0x0B, '0', ')'},
    MainBlockKey{"Minus", 0x0C, '-', '_'},
    MainBlockKey{"Equal", scan::kEquals, '=', '+'},
    MainBlockKey{"Backspace", scan::kBackspace, '\b', '\b'},
    MainBlockKey{"Tab", scan::kTab, '\t', '\t'},
    MainBlockKey{"KeyQ", 0x10, 'q', 'Q'},
    MainBlockKey{"KeyW", 0x11, 'w', 'W'},
    MainBlockKey{"KeyE", 0x12, 'e', 'E'},
    MainBlockKey{"KeyR", 0x13, 'r', 'R'},
    MainBlockKey{"KeyT", 0x14, 't', 'T'},
    MainBlockKey{"KeyY", 0x15, 'y', 'Y'},
    MainBlockKey{"KeyU", 0x16, 'u', 'U'},
    MainBlockKey{"KeyI", 0x17, 'i', 'I'},
    MainBlockKey{"KeyO", 0x18, 'o', 'O'},
    MainBlockKey{"KeyP", 0x19, 'p', 'P'},
    MainBlockKey{"BracketLeft", 0x1A, '[', '{'},
    MainBlockKey{"BracketRight", 0x1B, ']', '}'},
    MainBlockKey{"Enter", scan::kEnter, '\r', '\r'},
    MainBlockKey{"KeyA", 0x1E, 'a', 'A'},
    MainBlockKey{"KeyS", 0x1F, 's', 'S'},
    MainBlockKey{"KeyD", 0x20, 'd', 'D'},
    MainBlockKey{"KeyF", 0x21, 'f', 'F'},
    MainBlockKey{"KeyG", 0x22, 'g', 'G'},
    MainBlockKey{"KeyH", 0x23, 'h', 'H'},
    MainBlockKey{"KeyJ", 0x24, 'j', 'J'},
    MainBlockKey{"KeyK", 0x25, 'k', 'K'},
    MainBlockKey{"KeyL", 0x26, 'l', 'L'},
    MainBlockKey{"Semicolon", 0x27, ';', ':'},
    MainBlockKey{"Quote", 0x28, '\'', '"'},
    MainBlockKey{"Backquote", 0x29, '`', '~'},
    MainBlockKey{"Backslash", 0x2B, '\\', '|'},
    MainBlockKey{"KeyZ", 0x2C, 'z', 'Z'},
    MainBlockKey{"KeyX", 0x2D, 'x', 'X'},
    MainBlockKey{"KeyC", 0x2E, 'c', 'C'},
    MainBlockKey{"KeyV", 0x2F, 'v', 'V'},
    MainBlockKey{"KeyB", 0x30, 'b', 'B'},
    MainBlockKey{"KeyN", 0x31, 'n', 'N'},
    MainBlockKey{"KeyM", 0x32, 'm', 'M'},
    MainBlockKey{"Comma", 0x33, ',', '<'},
    MainBlockKey{"Period", 0x34, '.', '>'},
    MainBlockKey{"Slash", scan::kSlash, '/', '?'},
    MainBlockKey{"Space", scan::kSpace, ' ', ' '},
};

}  // namespace quadrelo
