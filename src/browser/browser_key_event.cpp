#include "browser/browser_key_event.hpp"

#include <array>

#include "keys/key_codes.hpp"

namespace quadrelo {
namespace {

struct CodeKey {
    std::string_view code;
    std::uint8_t scanCode;
    bool enhanced;
};

// Every `code` of a PC keyboard with its set-1 scan code. The rows of letters
// are laid out as the keyboard's rows, whose scan codes run in order.
constexpr std::array kCodeKeys = {
    CodeKey{"Escape", scan::kEscape, false},
    CodeKey{"Digit1", scan::kDigit1, false},
    CodeKey{"Digit2", scan::kDigit2, false},
    CodeKey{"Digit3", 0x04, false},
    CodeKey{"Digit4", 0x05, false},
    CodeKey{"Digit5", 0x06, false},
    CodeKey{"Digit6", 0x07, false},
    CodeKey{"Digit7", 0x08, false},
    CodeKey{"Digit8", 0x09, false},
    CodeKey{"Digit9", 0x0A, false},
    CodeKey{"Digit0", 0x0B, false},
    CodeKey{"Minus", 0x0C, false},
    CodeKey{"Equal", scan::kEquals, false},
    CodeKey{"Backspace", scan::kBackspace, false},
    CodeKey{"Tab", scan::kTab, false},
    CodeKey{"KeyQ", 0x10, false},
    CodeKey{"KeyW", 0x11, false},
    CodeKey{"KeyE", 0x12, false},
    CodeKey{"KeyR", 0x13, false},
    CodeKey{"KeyT", 0x14, false},
    CodeKey{"KeyY", 0x15, false},
    CodeKey{"KeyU", 0x16, false},
    CodeKey{"KeyI", 0x17, false},
    CodeKey{"KeyO", 0x18, false},
    CodeKey{"KeyP", 0x19, false},
    CodeKey{"BracketLeft", 0x1A, false},
    CodeKey{"BracketRight", 0x1B, false},
    CodeKey{"Enter", scan::kEnter, false},
    CodeKey{"ControlLeft", scan::kCtrl, false},
    CodeKey{"KeyA", 0x1E, false},
    CodeKey{"KeyS", 0x1F, false},
    CodeKey{"KeyD", 0x20, false},
    CodeKey{"KeyF", 0x21, false},
    CodeKey{"KeyG", 0x22, false},
    CodeKey{"KeyH", 0x23, false},
    CodeKey{"KeyJ", 0x24, false},
    CodeKey{"KeyK", 0x25, false},
    CodeKey{"KeyL", 0x26, false},
    CodeKey{"Semicolon", 0x27, false},
    CodeKey{"Quote", 0x28, false},
    CodeKey{"Backquote", 0x29, false},
    CodeKey{"ShiftLeft", scan::kLeftShift, false},
    CodeKey{"Backslash", 0x2B, false},
    CodeKey{"KeyZ", 0x2C, false},
    CodeKey{"KeyX", 0x2D, false},
    CodeKey{"KeyC", 0x2E, false},
    CodeKey{"KeyV", 0x2F, false},
    CodeKey{"KeyB", 0x30, false},
    CodeKey{"KeyN", 0x31, false},
    CodeKey{"KeyM", 0x32, false},
    CodeKey{"Comma", 0x33, false},
    CodeKey{"Period", 0x34, false},
    CodeKey{"Slash", scan::kSlash, false},
    CodeKey{"ShiftRight", scan::kRightShift, false},
    CodeKey{"NumpadMultiply", scan::kKeypadStar, false},
    CodeKey{"AltLeft", scan::kAlt, false},
    CodeKey{"Space", scan::kSpace, false},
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

void BrowserKeys::translate(const BrowserKeyEvent& event, std::deque<Key>& keys) {
    if (const std::optional<Key> key = rules_.translate(rawKeyEvent(event))) keys.push_back(*key);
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
