#include "keys/key_layout.hpp"

#include <array>
#include <string_view>

#include "keys/key_codes.hpp"

namespace quadrelo {
namespace {

constexpr std::uint8_t kControlOffset = 64;  // Ctrl+A is 'A' - 64

struct KeyCharacters {
    std::uint8_t plain = 0;
    std::uint8_t shifted = 0;
};

// The main block by scan code, from Escape to Space.
constexpr std::size_t kMainBlockKeys = scan::kSpace + 1;

constexpr std::array<KeyCharacters, kMainBlockKeys> makeMainBlock() {
    std::array<KeyCharacters, kMainBlockKeys> keys{};
    auto row = [&keys](std::uint8_t first, std::string_view plain, std::string_view shifted) {
        for (std::size_t i = 0; i < plain.size(); ++i) {
            keys[first + i] = {static_cast<std::uint8_t>(plain[i]), static_cast<std::uint8_t>(shifted[i])};
        }
    };
    row(scan::kEscape, "\x1b", "\x1b");
    row(scan::kDigit1, "1234567890-=\b\t", "!@#$%^&*()_+\b\t");
    row(0x10, "qwertyuiop[]\r", "QWERTYUIOP{}\r");
    row(0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~");
    row(0x2B, "\\zxcvbnm,./", "|ZXCVBNM<>?");
    row(scan::kSpace, " ", " ");
    return keys;
}

constexpr std::array<KeyCharacters, kMainBlockKeys> kMainBlock = makeMainBlock();

std::optional<TypedKey> printableKey(std::uint8_t character) {
    for (const bool shift : {false, true}) {
        for (std::size_t code = 0; code < kMainBlock.size(); ++code) {
            const KeyCharacters& characters = kMainBlock[code];
            if ((shift ? characters.shifted : characters.plain) == character) {
                return TypedKey{static_cast<std::uint8_t>(code), shift, false};
            }
        }
    }
    return std::nullopt;
}

std::uint8_t lowerCase(std::uint8_t character) {
    return character >= 'A' && character <= 'Z' ? static_cast<std::uint8_t>(character - 'A' + 'a') : character;
}

std::uint8_t upperCase(std::uint8_t character) {
    return character >= 'a' && character <= 'z' ? static_cast<std::uint8_t>(character - 'a' + 'A') : character;
}

std::uint8_t controlCharacter(std::uint8_t typed) {
    const std::uint8_t character = upperCase(typed);
    if (character >= '@' && character <= '_') return static_cast<std::uint8_t>(character - kControlOffset);
    return 0;
}

}  // namespace

std::optional<TypedKey> keyTyping(std::uint8_t character) {
    switch (character) {
        case ascii::kBackspace:
        case ascii::kDelete: return TypedKey{scan::kBackspace, false, false};
        case ascii::kTab: return TypedKey{scan::kTab, false, false};
        case ascii::kLineFeed: return TypedKey{scan::kEnter, false, true};
        case ascii::kReturn: return TypedKey{scan::kEnter, false, false};
        case ascii::kEscape: return TypedKey{scan::kEscape, false, false};
        default: break;
    }
    if (character == 0 || character > ascii::kDelete) return std::nullopt;
    if (character < ' ') {
        std::optional<TypedKey> key = printableKey(lowerCase(static_cast<std::uint8_t>(character + kControlOffset)));
        if (key) key->ctrl = true;
        return key;
    }
    return printableKey(character);
}

std::uint8_t typedCharacter(const PcKey& key, bool shift, bool ctrl) {
    const bool inLayout = !key.enhanced && key.scanCode < kMainBlock.size() && kMainBlock[key.scanCode].plain != 0;
    if (!inLayout) return ctrl ? 0 : key.character;
    const KeyCharacters& characters = kMainBlock[key.scanCode];
    const std::uint8_t character = shift ? characters.shifted : characters.plain;
    if (!ctrl) return character;
    switch (key.scanCode) {
        case scan::kSpace:
        case scan::kBackspace:  // a DEL would only be typed into the line
        case scan::kEscape: return character;
        case scan::kEnter: return ascii::kLineFeed;
        default: return controlCharacter(character);
    }
}

}  // namespace quadrelo
