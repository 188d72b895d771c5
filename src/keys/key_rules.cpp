#include "keys/key_event.hpp"

#include <utility>

namespace quadrelo {
namespace {

// Keys that give nothing when pressed on their own.
bool isModifierKey(std::uint8_t key) {
    switch (key) {
        case scan::kLeftShift:
        case scan::kRightShift:
        case scan::kCtrl:
        case scan::kAlt:
        case scan::kCapsLock:
        case scan::kNumLock:
        case scan::kScrollLock: return true;
        default: return false;
    }
}

// The keys sent with the E0 prefix that read as extended keys whatever they
// type: the separate cursor block, keypad "/" and keypad Enter.
bool alwaysExtended(const RawKeyEvent& event) {
    if (!event.enhanced) return false;
    const std::uint8_t key = event.scanCode;
    return key == scan::kSlash || key == scan::kEnter || (key >= scan::kHome && key <= scan::kDelete);
}

bool altHeld(const KeyModifiers& modifiers) { return modifiers.leftAlt || modifiers.rightAlt; }

constexpr std::uint8_t kEnterCode = 13;
constexpr std::uint8_t kCtrlEnterCode = 10;

}  // namespace

std::optional<Key> KeyRules::translate(const RawKeyEvent& event) {
    if (event.scanCode == scan::kAlt) return altEvent(event);
    if (event.action == RawKeyEvent::Action::Release || isModifierKey(event.scanCode)) return std::nullopt;
    if (!altHeld(event.modifiers)) {
        altNumber_.reset();  // the release that would have ended it never came
        return pressed(event);
    }
    if (const std::optional<int> digit = altNumberDigit(event.scanCode)) {
        altNumber_ = static_cast<std::uint8_t>((altNumber_.value_or(0) * 10 + *digit) % 256);
        return std::nullopt;
    }
    return pressed(event);
}

// Alt going down, repeating or up gives nothing, except the release of the
// last Alt held, which delivers the number typed on the keypad meanwhile.
std::optional<Key> KeyRules::altEvent(const RawKeyEvent& event) {
    if (event.action != RawKeyEvent::Action::Release || altHeld(event.modifiers)) return std::nullopt;
    const std::optional<std::uint8_t> number = std::exchange(altNumber_, std::nullopt);
    if (!number || *number == 0) return std::nullopt;
    return Key{false, *number};
}

std::optional<Key> KeyRules::pressed(const RawKeyEvent& event) const {
    const KeyModifiers& held = event.modifiers;
    const bool alt = altHeld(held);
    if (event.scanCode == scan::kEnter && !alt) return Key{false, held.ctrl ? kCtrlEnterCode : kEnterCode};
    const CodeModifier modifier = codeModifier(held.shift, held.ctrl, alt);
    const bool extended = event.character == 0 || alwaysExtended(event) || held.leftAlt;
    if (!extended) {
        // Shift+Tab types a tab but reads as an extended key.
        if (event.scanCode == scan::kTab && held.shift) return Key{true, extendedCode(scan::kTab, false, modifier)};
        return Key{false, event.character};
    }
    const std::uint8_t code = extendedCode(event.scanCode, event.enhanced, modifier);
    if (code == 0) return std::nullopt;  // no key of the PC keyboard: an extended 0 would read as two keys
    return Key{true, code};
}

}  // namespace quadrelo
