#pragma once
// The PC keyboard's keys and the codes READKEY hands out for them: the scan
// codes (set 1) that name a key, the extended codes of keys without a
// character, and the table that chooses an extended code by the modifier
// held. Every key table of the program is written in these names.

#include <cstddef>
#include <cstdint>
#include <optional>

namespace quadrelo {

// What READKEY returns for one key: an extended key reads as 0, then `code`.
struct Key {
    bool extended = false;
    std::uint8_t code = 0;
    friend bool operator==(const Key&, const Key&) = default;
};

// The control characters that keys type, as READKEY returns them and as a
// terminal sends them.
namespace ascii {
inline constexpr std::uint8_t kBackspace = 8;
inline constexpr std::uint8_t kTab = 9;
inline constexpr std::uint8_t kLineFeed = 10;  // Ctrl+Enter
inline constexpr std::uint8_t kReturn = 13;    // Enter
inline constexpr std::uint8_t kEscape = 27;
inline constexpr std::uint8_t kDelete = 127;  // what most terminals send for Backspace
}  // namespace ascii

// Scan codes, set 1. The separate cursor block shares its codes with the
// keypad keys that double as cursor keys, and keypad "/" and keypad Enter
// share theirs with "/" and Enter; the keyboard tells them apart with an E0
// prefix, the `enhanced` flag of a raw key event. Right Ctrl and right Alt
// are enhanced too.
namespace scan {
inline constexpr std::uint8_t kEscape = 0x01;
inline constexpr std::uint8_t kDigit1 = 0x02;  // main row 1..9, 0, "-", "=" follow in order
inline constexpr std::uint8_t kDigit2 = 0x03;
inline constexpr std::uint8_t kEquals = 0x0D;
inline constexpr std::uint8_t kBackspace = 0x0E;
inline constexpr std::uint8_t kTab = 0x0F;
inline constexpr std::uint8_t kEnter = 0x1C;
inline constexpr std::uint8_t kCtrl = 0x1D;
inline constexpr std::uint8_t kLeftShift = 0x2A;
inline constexpr std::uint8_t kSlash = 0x35;
inline constexpr std::uint8_t kRightShift = 0x36;
inline constexpr std::uint8_t kKeypadStar = 0x37;
inline constexpr std::uint8_t kAlt = 0x38;
inline constexpr std::uint8_t kSpace = 0x39;
inline constexpr std::uint8_t kCapsLock = 0x3A;
inline constexpr std::uint8_t kF1 = 0x3B;  // F1..F10 follow in order
inline constexpr std::uint8_t kF10 = 0x44;
inline constexpr std::uint8_t kNumLock = 0x45;
inline constexpr std::uint8_t kScrollLock = 0x46;
// The keypad; with the E0 prefix, the separate cursor block.
inline constexpr std::uint8_t kHome = 0x47;    // keypad 7
inline constexpr std::uint8_t kUp = 0x48;      // keypad 8
inline constexpr std::uint8_t kPageUp = 0x49;  // keypad 9
inline constexpr std::uint8_t kKeypadMinus = 0x4A;
inline constexpr std::uint8_t kLeft = 0x4B;    // keypad 4
inline constexpr std::uint8_t kMiddle = 0x4C;  // keypad 5, the keypad's middle key
inline constexpr std::uint8_t kRight = 0x4D;   // keypad 6
inline constexpr std::uint8_t kKeypadPlus = 0x4E;
inline constexpr std::uint8_t kEnd = 0x4F;       // keypad 1
inline constexpr std::uint8_t kDown = 0x50;      // keypad 2
inline constexpr std::uint8_t kPageDown = 0x51;  // keypad 3
inline constexpr std::uint8_t kInsert = 0x52;    // keypad 0
inline constexpr std::uint8_t kDelete = 0x53;    // keypad "."
inline constexpr std::uint8_t kF11 = 0x57;
inline constexpr std::uint8_t kF12 = 0x58;
}  // namespace scan

// The modifier that chooses an extended key's code: Alt wins over Ctrl, and
// Ctrl over Shift.
enum class CodeModifier : std::uint8_t { None, Shift, Ctrl, Alt };

constexpr CodeModifier codeModifier(bool shift, bool ctrl, bool alt) {
    if (alt) return CodeModifier::Alt;
    if (ctrl) return CodeModifier::Ctrl;
    return shift ? CodeModifier::Shift : CodeModifier::None;
}

// The extended code of a key pressed with a modifier. A key with no code of
// its own in the table gives its scan code, as every key does alone.
constexpr std::uint8_t extendedCode(std::uint8_t key, bool enhanced, CodeModifier held) {
    // The codes of F1 and of F11, alone and with Shift, Ctrl and Alt; the
    // keys after each follow in order.
    constexpr std::uint8_t kF1Codes[] = {59, 84, 94, 104};
    constexpr std::uint8_t kF11Codes[] = {133, 135, 137, 139};
    const auto row = static_cast<std::size_t>(held);
    if (key >= scan::kF1 && key <= scan::kF10) return static_cast<std::uint8_t>(kF1Codes[row] + (key - scan::kF1));
    if (key == scan::kF11 || key == scan::kF12) return static_cast<std::uint8_t>(kF11Codes[row] + (key - scan::kF11));
    const bool keypadSlash = enhanced && key == scan::kSlash;
    if (held == CodeModifier::Ctrl) {
        switch (key) {
            case scan::kHome: return 119;
            case scan::kUp: return 141;
            case scan::kPageUp: return 132;
            case scan::kLeft: return 115;
            case scan::kMiddle: return 143;
            case scan::kRight: return 116;
            case scan::kEnd: return 117;
            case scan::kDown: return 145;
            case scan::kPageDown: return 118;
            case scan::kInsert: return 146;
            case scan::kDelete: return 147;
            case scan::kTab: return 148;
            default: return keypadSlash ? 149 : key;
        }
    }
    if (held == CodeModifier::Alt) {
        if (key >= scan::kDigit1 && key <= scan::kEquals && !enhanced)
            return static_cast<std::uint8_t>(key + 120 - scan::kDigit1);
        if (key == scan::kDelete) return 163;
        if (key == scan::kEnter) return 166;
        if (keypadSlash) return 164;
    }
    return key;
}

// The extended codes that the program or its decoding name.
namespace extended {
inline constexpr std::uint8_t kCtrl2 = extendedCode(scan::kDigit2, false, CodeModifier::Ctrl);
inline constexpr std::uint8_t kKeypadSlash = extendedCode(scan::kSlash, true, CodeModifier::None);
inline constexpr std::uint8_t kHome = extendedCode(scan::kHome, true, CodeModifier::None);
inline constexpr std::uint8_t kLeft = extendedCode(scan::kLeft, true, CodeModifier::None);
inline constexpr std::uint8_t kRight = extendedCode(scan::kRight, true, CodeModifier::None);
inline constexpr std::uint8_t kEnd = extendedCode(scan::kEnd, true, CodeModifier::None);
inline constexpr std::uint8_t kF1 = extendedCode(scan::kF1, false, CodeModifier::None);
}  // namespace extended

// The digit a key adds to the number typed with Alt held: the keypad's digit
// keys whatever Num Lock says, and the keys of the separate cursor block
// that match them (Insert 0, End 1, Down 2, ...). Keypad "." (Delete), "-"
// and "+" are no digits.
constexpr std::optional<int> altNumberDigit(std::uint8_t key) {
    switch (key) {
        case scan::kInsert: return 0;
        case scan::kEnd: return 1;
        case scan::kDown: return 2;
        case scan::kPageDown: return 3;
        case scan::kLeft: return 4;
        case scan::kMiddle: return 5;
        case scan::kRight: return 6;
        case scan::kHome: return 7;
        case scan::kUp: return 8;
        case scan::kPageUp: return 9;
        default: return std::nullopt;
    }
}

}  // namespace quadrelo
