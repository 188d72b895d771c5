#include "browser/browser_key_event.hpp"

#include <array>

#include "keys/key_codes.hpp"
#include "keys/main_block.hpp"

namespace quadrelo {
namespace {

struct CodeKey {
    std::string_view code;
    std::uint8_t scanCode;
    bool enhanced;
};

// Every `code` of a PC keyboard outside the main block's keys that type a
// character (main_block.hpp), with its set-1 scan code.
constexpr std::array kCodeKeys = {
    CodeKey{"ControlLeft", scan::kCtrl, false},
    CodeKey{"ShiftLeft", scan::kLeftShift, false},
    CodeKey{"ShiftRight", scan::kRightShift, false},
    CodeKey{"NumpadMultiply", scan::kKeypadStar, false},
    CodeKey{"AltLeft", scan::kAlt, false},
    CodeKey{"CapsLock", scan::kCapsLock, false},
    CodeKey{"F1", scan::kF1, false},
    CodeKey{"F2", 0x3C, false},
    CodeKey{"F3", 0x3D, false},
    CodeKey{"F4", 0x3E, false},
    CodeKey{"F5", 0x3F, false},
    CodeKey{"F6", 0x40, false},
    CodeKey{"F7", 0x41, false},
    CodeKey{"F8", 0x42, false},
    CodeKey{"F9", 0x43, false},
    CodeKey{"F10", scan::kF10, false},
    CodeKey{"NumLock", scan::kNumLock, false},
    CodeKey{"ScrollLock", scan::kScrollLock, false},
    CodeKey{"Numpad7", scan::kHome, false},
    CodeKey{"Numpad8", scan::kUp, false},
    CodeKey{"Numpad9", scan::kPageUp, false},
    CodeKey{"NumpadSubtract", scan::kKeypadMinus, false},
    CodeKey{"Numpad4", scan::kLeft, false},
    CodeKey{"Numpad5", scan::kMiddle, false},
    CodeKey{"Numpad6", scan::kRight, false},
    CodeKey{"NumpadAdd", scan::kKeypadPlus, false},
    CodeKey{"Numpad1", scan::kEnd, false},
    CodeKey{"Numpad2", scan::kDown, false},
    CodeKey{"Numpad3", scan::kPageDown, false},
    CodeKey{"Numpad0", scan::kInsert, false},
    CodeKey{"NumpadDecimal", scan::kDelete, false},
    CodeKey{"IntlBackslash", 0x56, false},
    CodeKey{"F11", scan::kF11, false},
    CodeKey{"F12", scan::kF12, false},
    // The keys the keyboard sends with the E0 prefix.
    CodeKey{"NumpadEnter", scan::kEnter, true},
    CodeKey{"ControlRight", scan::kCtrl, true},
    CodeKey{"NumpadDivide", scan::kSlash, true},
    CodeKey{"AltRight", scan::kAlt, true},
    CodeKey{"Home", scan::kHome, true},
    CodeKey{"ArrowUp", scan::kUp, true},
    CodeKey{"PageUp", scan::kPageUp, true},
    CodeKey{"ArrowLeft", scan::kLeft, true},
    CodeKey{"ArrowRight", scan::kRight, true},
    CodeKey{"End", scan::kEnd, true},
    CodeKey{"ArrowDown", scan::kDown, true},
    CodeKey{"PageDown", scan::kPageDown, true},
    CodeKey{"Insert", scan::kInsert, true},
    CodeKey{"Delete", scan::kDelete, true},
    CodeKey{"MetaLeft", 0x5B, true},
    CodeKey{"MetaRight", 0x5C, true},
    CodeKey{"ContextMenu", 0x5D, true},
};

// Names of keys whose character the US layout gives: the main block's keys
// that type a control character.
bool typesControlCharacter(std::u32string_view key) {
    return key == U"Enter" || key == U"Tab" || key == U"Backspace" || key == U"Escape";
}

// A `key` that is one character of text rather than a key's name.
bool isOneCharacter(std::u32string_view key) { return key.size() == 1 && isPrintable(key.front()); }

}  // namespace

PcKey pcKeyOfCode(std::string_view code) {
    for (const MainBlockKey& key : kMainBlock) {
        if (key.code == code) return PcKey{key.scanCode, false};
    }
    for (const CodeKey& key : kCodeKeys) {
        if (key.code == code) return PcKey{key.scanCode, key.enhanced};
    }
    return PcKey{};
}

std::uint8_t characterOf(const BrowserKeyEvent& event, const PcKey& key) {
    // Ctrl with Alt is how some systems report AltGr: the character is the
    // layout's own.
    if (isOneCharacter(event.key) && (!event.ctrl || event.alt)) return typedByte(event.key.front());
    if (event.ctrl || typesControlCharacter(event.key)) return typedCharacter(key, event.shift, event.ctrl);
    return 0;
}

RawKeyEvent BrowserKeys::rawKeyEvent(const BrowserKeyEvent& event) {
    const PcKey key = pcKeyOfCode(event.code);
    RawKeyEvent raw;
    raw.action = !event.down ? RawKeyEvent::Action::Release
                 : event.repeat ? RawKeyEvent::Action::Repeat
                                : RawKeyEvent::Action::Press;
    raw.scanCode = key.scanCode;
    raw.enhanced = key.enhanced;
    raw.modifiers = altKeys(event, key);
    raw.modifiers.shift = event.shift;
    raw.modifiers.ctrl = event.ctrl;
    raw.character = characterOf(event, key);
    return raw;
}

void BrowserKeys::translate(const BrowserKeyEvent& event, std::deque<Key>& keys) { feed(rawKeyEvent(event), keys); }

void BrowserKeys::feed(const RawKeyEvent& event, std::deque<Key>& keys) {
    if (const std::optional<Key> key = rules_.translate(event)) keys.push_back(*key);
}

void BrowserKeys::typeText(std::u32string_view text, std::deque<Key>& keys) {
    for (const char32_t ch : text) {
        const char32_t typed = ch == U'\n' ? U'\r' : ch;
        if (typed != U'\r' && typed != U'\t' && !isPrintable(typed)) continue;
        RawKeyEvent press;
        press.character = typedByte(typed);
        if (const std::optional<TypedKey> key = keyTyping(press.character)) {
            press.scanCode = key->scanCode;
            press.modifiers.shift = key->shift;
        }
        feed(press, keys);
        RawKeyEvent release = press;
        release.action = RawKeyEvent::Action::Release;
        feed(release, keys);
    }
}

// Which Alt is held: an Alt key's own event moves it; for any other key the
// event says whether one is held, and the Alt keys seen say which (the left
// one when the page saw neither go down, as when it got the focus with Alt
// held).
KeyModifiers BrowserKeys::altKeys(const BrowserKeyEvent& event, const PcKey& key) {
    if (key.scanCode == scan::kAlt) {
        (key.enhanced ? rightAltDown_ : leftAltDown_) = event.down;
    } else if (!event.alt) {
        leftAltDown_ = rightAltDown_ = false;
    } else if (!leftAltDown_ && !rightAltDown_) {
        return KeyModifiers{.leftAlt = true};
    }
    return KeyModifiers{.leftAlt = leftAltDown_, .rightAlt = rightAltDown_};
}

void appendPastedKeys(std::u32string_view text, std::deque<Key>& keys) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t ch = text[i];
        if (ch == U'\r' || ch == U'\n') {
            keys.push_back(Key{false, ascii::kReturn});
            if (ch == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') ++i;
        } else if (ch == U'\t') {
            keys.push_back(Key{false, ascii::kTab});
        } else if (isPrintable(ch)) {
            keys.push_back(Key{false, typedByte(ch)});
        }
    }
}

}  // namespace quadrelo
