/*
 * Maps ASCII characters to the US-layout main-block keys in kMainBlock and back. keyTyping finds
 * the key, with Shift and Ctrl, that types a character, while typedCharacter gives what a PcKey
 * types with those modifiers held. Both directions share the rule that a control character is its
 * key's character minus 64.
 */
#include "keys/key_layout.hpp"

#include <algorithm>

#include "keys/key_codes.hpp"
#include "keys/main_block.hpp"

namespace quadrelo {
namespace {

constexpr std::uint8_t kControlOffset = 64;  // Ctrl+A is 'A' - 64

// The key of the main block with this scan code; none for a key that types no character.
const MainBlockKey* mainBlockKey(std::uint8_t scanCode) {
    // A linear search, so a scan code missing from the table, such as a modifier's, gives nullptr.
    const auto* key = std::find_if(kMainBlock.begin(), kMainBlock.end(),
                                   [scanCode](const MainBlockKey& k) { return k.scanCode == scanCode; });
    return key != kMainBlock.end() ? key : nullptr;
}

std::uint8_t characterOf(const MainBlockKey& key, bool shift) {
    return static_cast<std::uint8_t>(shift ? key.shifted : key.plain);
}

std::optional<TypedKey> printableKey(std::uint8_t character) {
    // Unshifted keys are searched first, so a character both sides type, like Escape, needs no
    // Shift.
    for (const bool shift : {false, true}) {
        for (const MainBlockKey& key : kMainBlock) {
            if (characterOf(key, shift) == character) return TypedKey{.scanCode = key.scanCode, .shift = shift};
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
    // '@'..'_' is 64..95, so 'c' becomes 'C' (67) and then 3; digits and other punctuation fall
    // through to 0.
    if (character >= '@' && character <= '_') return static_cast<std::uint8_t>(character - kControlOffset);
    return 0;
}

}  // namespace

std::optional<TypedKey> keyTyping(std::uint8_t character) {
    switch (character) {
        case ascii::kBackspace:
        // DEL and BS both come back as Backspace, with no Ctrl.
        case ascii::kDelete: return TypedKey{.scanCode = scan::kBackspace};
        case ascii::kTab: return TypedKey{.scanCode = scan::kTab};
        case ascii::kLineFeed: return TypedKey{.scanCode = scan::kEnter, .ctrl = true};
        case ascii::kReturn: return TypedKey{.scanCode = scan::kEnter};
        case ascii::kEscape: return TypedKey{.scanCode = scan::kEscape};
        default: break;
    }
    if (character == 0 || character > ascii::kDelete) return std::nullopt;
    if (character < ' ') {
        // Lower-casing makes a letter match its unshifted key: 3 + 64 = 'C', then 'c', giving
        // Ctrl+C without Shift. 30 + 64 = '^' still needs Shift+6.
        std::optional<TypedKey> key = printableKey(lowerCase(static_cast<std::uint8_t>(character + kControlOffset)));
        if (key) key->ctrl = true;
        return key;
    }
    return printableKey(character);
}

std::uint8_t typedCharacter(const PcKey& key, bool shift, bool ctrl) {
    // Enhanced keys skip the table even when their scan code is in it, so keypad Enter and keypad
    // '/' keep their own character.
    const MainBlockKey* typing = key.enhanced ? nullptr : mainBlockKey(key.scanCode);
    // With Ctrl held, a key outside the main block types nothing.
    if (typing == nullptr) return ctrl ? 0 : key.character;
    const std::uint8_t character = characterOf(*typing, shift);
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
