#include "keys/key_report.hpp"

#include <algorithm>
#include <array>

#include "keys/key_layout.hpp"

namespace quadrelo {
namespace {

// The protocol's modifier bits. Each is read on its own, so Caps Lock (64)
// and Num Lock (128) play no part.
constexpr int kShiftBit = 1;
constexpr int kAltBit = 2;
constexpr int kCtrlBit = 4;
constexpr int kMetaBit = 32;

constexpr int kReleaseEvent = 3;
constexpr int kRepeatEvent = 2;
constexpr int kLastAscii = 0x7F;
// Where the protocol's codes of keys without a character lie.
constexpr int kFirstPrivateUse = 0xE000;
constexpr int kLastPrivateUse = 0xF8FF;

// The protocol's private-use codes of the keys a PC keyboard has, from the
// first keypad key on.
constexpr int kFirstKeypadCode = 57399;  // KP_0

// clang-format off
constexpr std::array<std::optional<PcKey>, 29> kKeypad = {{
    PcKey{scan::kInsert, false, '0'}, PcKey{scan::kEnd, false, '1'}, PcKey{scan::kDown, false, '2'},
    PcKey{scan::kPageDown, false, '3'}, PcKey{scan::kLeft, false, '4'}, PcKey{scan::kMiddle, false, '5'},
    PcKey{scan::kRight, false, '6'}, PcKey{scan::kHome, false, '7'}, PcKey{scan::kUp, false, '8'},
    PcKey{scan::kPageUp, false, '9'},
    PcKey{scan::kDelete, false, '.'}, PcKey{scan::kSlash, true, '/'}, PcKey{scan::kKeypadStar, false, '*'},
    PcKey{scan::kKeypadMinus, false, '-'}, PcKey{scan::kKeypadPlus, false, '+'}, PcKey{scan::kEnter, true, '\r'},
    std::nullopt, std::nullopt,  // KP_EQUAL, KP_SEPARATOR: no such keys on a PC keypad
    // Num Lock off: KP_LEFT, KP_RIGHT, KP_UP, KP_DOWN, KP_PAGE_UP, KP_PAGE_DOWN,
    // KP_HOME, KP_END, KP_INSERT, KP_DELETE, KP_BEGIN
    PcKey{scan::kLeft}, PcKey{scan::kRight}, PcKey{scan::kUp}, PcKey{scan::kDown}, PcKey{scan::kPageUp},
    PcKey{scan::kPageDown}, PcKey{scan::kHome}, PcKey{scan::kEnd}, PcKey{scan::kInsert}, PcKey{scan::kDelete},
    PcKey{scan::kMiddle},
}};
// clang-format on

std::optional<PcKey> modifierKey(int code) {
    switch (code) {
        case 57358: return PcKey{scan::kCapsLock};
        case 57359: return PcKey{scan::kScrollLock};
        case 57360: return PcKey{scan::kNumLock};
        case 57441: return PcKey{scan::kLeftShift};
        case 57442: return PcKey{scan::kCtrl};
        case 57443:                            // left Alt
        case 57446: return PcKey{scan::kAlt};  // left Meta
        case 57447: return PcKey{scan::kRightShift};
        case 57448: return PcKey{scan::kCtrl, true};  // right Ctrl
        case 57449:                                   // right Alt
        case 57452: return PcKey{scan::kAlt, true};   // right Meta
        default: return std::nullopt;
    }
}

std::optional<PcKey> mainBlockKey(int code) {
    if (code < 0 || code > kLastAscii) return std::nullopt;
    const std::optional<TypedKey> key = keyTyping(static_cast<std::uint8_t>(code));
    if (!key || key->ctrl) return std::nullopt;
    return PcKey{key->scanCode};
}

// The character a key types, as a PC console reports it with the key.
std::uint8_t typed(const KeyReport& report, bool shift, bool ctrl) {
    if (isPrintable(report.text)) return typedByte(static_cast<std::uint32_t>(report.text));
    if (shift && !ctrl && isPrintable(report.shiftedCode)) return typedByte(static_cast<std::uint32_t>(report.shiftedCode));
    return typedCharacter(report.key, shift, ctrl);
}

std::optional<PcKey> keyOfCode(int code) {
    if (code >= kFirstKeypadCode && code < kFirstKeypadCode + static_cast<int>(kKeypad.size())) {
        return kKeypad[static_cast<std::size_t>(code - kFirstKeypadCode)];
    }
    if (std::optional<PcKey> key = modifierKey(code)) return key;
    return mainBlockKey(code);
}

RawKeyEvent::Action actionOf(int event) {
    if (event == kReleaseEvent) return RawKeyEvent::Action::Release;
    return event == kRepeatEvent ? RawKeyEvent::Action::Repeat : RawKeyEvent::Action::Press;
}

}  // namespace

std::optional<PcKey> keyOfCodes(int code, int baseCode) {
    if (std::optional<PcKey> key = keyOfCode(code)) return key;
    if (std::optional<PcKey> key = keyOfCode(baseCode)) return key;
    const bool privateUse = code >= kFirstPrivateUse && code <= kLastPrivateUse;
    if (code > kLastAscii && isPrintable(code) && !privateUse) return PcKey{0, false, typedByte(static_cast<std::uint32_t>(code))};
    return std::nullopt;
}

std::optional<Key> KeyReports::read(const KeyReport& report) { return rules_.translate(event(report)); }

RawKeyEvent KeyReports::event(const KeyReport& report) {
    const int bits = std::max(report.modifiers - 1, 0);
    RawKeyEvent raw;
    raw.action = actionOf(report.event);
    raw.scanCode = report.key.scanCode;
    raw.enhanced = report.key.enhanced;
    raw.modifiers = altKeys(report, (bits & (kAltBit | kMetaBit)) != 0);
    raw.modifiers.shift = (bits & kShiftBit) != 0;
    raw.modifiers.ctrl = (bits & kCtrlBit) != 0;
    raw.character = typed(report, raw.modifiers.shift, raw.modifiers.ctrl);
    return raw;
}

// Which Alt is held: an Alt key's own report moves it; for any other key the
// Alt bit says whether one is held, and the Alt keys seen say which.
KeyModifiers KeyReports::altKeys(const KeyReport& report, bool alt) {
    if (report.key.scanCode == scan::kAlt) {
        (report.key.enhanced ? rightAltDown_ : leftAltDown_) = report.event != kReleaseEvent;
    } else if (!alt) {
        leftAltDown_ = rightAltDown_ = false;
    } else if (!leftAltDown_ && !rightAltDown_) {
        return KeyModifiers{.leftAlt = true};
    }
    return KeyModifiers{.leftAlt = leftAltDown_, .rightAlt = rightAltDown_};
}

}  // namespace quadrelo
