// A browser's key events through the key rules: the events are built here as
// Chromium delivers them (`code`, `key`, the modifiers held), so this runs on
// every platform.
#include "browser/browser_key_event.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "keys/key_codes.hpp"

namespace quadrelo {
namespace {

struct Held {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

// An event as the page hands it on; the strings live as long as the test.
struct Event {
    bool down;
    std::string code;
    std::u32string key;
    Held held;
    bool repeat = false;
    BrowserKeyEvent view() const {
        return {.down = down, .repeat = repeat, .code = code, .key = key, .shift = held.shift, .ctrl = held.ctrl,
                .alt = held.alt};
    }
};

using Events = std::vector<Event>;

// Down and up of one key.
void tap(Events& events, const std::string& code, const std::u32string& key, Held held = {}) {
    events.push_back({true, code, key, held});
    events.push_back({false, code, key, held});
}

// An Alt key ("AltLeft" or "AltRight") held over other keys.
Events withAlt(const std::string& alt, const std::vector<std::pair<std::string, std::u32string>>& keys) {
    Events events{{true, alt, U"Alt", {.alt = true}}};
    for (const auto& [code, key] : keys) tap(events, code, key, {.alt = true});
    events.push_back({false, alt, U"Alt", {}});
    return events;
}

// The codes READKEY would return for these events: an extended key as 0,
// then its code.
std::vector<int> codes(const Events& events) {
    BrowserKeys browserKeys;
    std::deque<Key> keys;
    for (const Event& e : events) browserKeys.translate(e.view(), keys);
    std::vector<int> out;
    for (const Key& k : keys) {
        if (k.extended) out.push_back(0);
        out.push_back(k.code);
    }
    return out;
}

Events tapped(const std::string& code, const std::u32string& key, Held held = {}) {
    Events events;
    tap(events, code, key, held);
    return events;
}

TEST(BrowserKeyEvents, GiveTheCodesOfTheKeyRules) {
    Events ctrlTab{{true, "ControlLeft", U"Control", {.ctrl = true}}};
    tap(ctrlTab, "Tab", U"Tab", {.ctrl = true});
    Events heldA{{true, "KeyA", U"a", {}}, {true, "KeyA", U"a", {}, true}, {false, "KeyA", U"a", {}}};
    const struct {
        const char* what;
        Events events;
        std::vector<int> expected;
    } cases[] = {
        // Playwright types the keypad with Num Lock off, so the digits are named keys.
        {"right Alt, keypad 9 8", withAlt("AltRight", {{"Numpad9", U"PageUp"}, {"Numpad8", U"ArrowUp"}}), {98}},
        {"left Alt, keypad 6 5 (Num Lock on)", withAlt("AltLeft", {{"Numpad6", U"6"}, {"Numpad5", U"5"}}), {65}},
        {"left Alt, keypad 2 5 7 (modulo 256)",
         withAlt("AltLeft", {{"Numpad2", U"2"}, {"Numpad5", U"5"}, {"Numpad7", U"7"}}), {1}},
        {"left Alt, keypad 0", withAlt("AltLeft", {{"Numpad0", U"0"}}), {}},
        {"left Alt+1", withAlt("AltLeft", {{"Digit1", U"1"}}), {0, 120}},
        {"right Alt+1", withAlt("AltRight", {{"Digit1", U"1"}}), {'1'}},
        {"keypad /", tapped("NumpadDivide", U"/"), {0, 53}},
        {"Ctrl+keypad /", tapped("NumpadDivide", U"/", {.ctrl = true}), {0, 149}},
        {"keypad Enter", tapped("NumpadEnter", U"Enter"), {13}},
        {"Ctrl+Enter", tapped("Enter", U"Enter", {.ctrl = true}), {10}},
        {"Ctrl+Tab", ctrlTab, {0, 148}},
        {"Shift+Tab", tapped("Tab", U"Tab", {.shift = true}), {0, 15}},
        {"Backspace, Escape", [] {
             Events e = tapped("Backspace", U"Backspace");
             tap(e, "Escape", U"Escape");
             return e;
         }(), {8, 27}},
        {"Ctrl+C", tapped("KeyC", U"c", {.ctrl = true}), {3}},
        {"F1, Shift+F1, F12", [] {
             Events e = tapped("F1", U"F1");
             tap(e, "F1", U"F1", {.shift = true});
             tap(e, "F12", U"F12");
             return e;
         }(), {0, 59, 0, 84, 0, 134}},
        {"arrows and the cursor block", [] {
             Events e = tapped("ArrowLeft", U"ArrowLeft");
             tap(e, "Home", U"Home");
             tap(e, "Delete", U"Delete", {.ctrl = true});
             return e;
         }(), {0, 75, 0, 71, 0, 147}},
        {"keypad 5, Num Lock on and off", [] {
             Events e = tapped("Numpad5", U"5");
             tap(e, "Numpad5", U"Clear");
             return e;
         }(), {'5', 0, 76}},
        {"a held: a press and a repeat", heldA, {'a', 'a'}},
        {"Shift alone", tapped("ShiftLeft", U"Shift", {.shift = true}), {}},
        {"the layout's own characters", [] {
             Events e = tapped("Digit2", U"\u013e");  // a Slovak layout's main-row 2
             // AltGr, as Windows reports it: left Ctrl, then right Alt.
             e.push_back({true, "ControlLeft", U"Control", {.ctrl = true}});
             e.push_back({true, "AltRight", U"AltGraph", {.ctrl = true, .alt = true}});
             tap(e, "KeyQ", U"@", {.ctrl = true, .alt = true});
             tap(e, "KeyE", U"\u20ac", {.ctrl = true, .alt = true});
             return e;
         }(), {'?', '@', '?'}},
        {"Latin-1 characters as themselves", tapped("Semicolon", U"\u00f4"), {0xF4}},
        {"a key of no PC keyboard that types nothing", tapped("AudioVolumeUp", U"AudioVolumeUp"), {}},
        {"a dead key types nothing of its own", tapped("Equal", U"Dead"), {0, 13}},
    };
    for (const auto& c : cases) EXPECT_EQ(codes(c.events), c.expected) << c.what;
}

// Left Alt makes every key of the main block that types a character an
// extended key: the digits' row gives 120..131, Enter 166, and every other key
// its scan code as a PC keyboard sends it (set 1).
TEST(BrowserKeyEvents, LeftAltOverEachKeyOfTheMainBlockGivesItsPcCode) {
    const struct {
        const char* code;
        std::u32string key;
        int expected;
    } cases[] = {
        {"Escape", U"Escape", 0x01},
        {"Digit1", U"1", 120}, {"Digit2", U"2", 121}, {"Digit3", U"3", 122}, {"Digit4", U"4", 123},
        {"Digit5", U"5", 124}, {"Digit6", U"6", 125}, {"Digit7", U"7", 126}, {"Digit8", U"8", 127},
        {"Digit9", U"9", 128}, {"Digit0", U"0", 129}, {"Minus", U"-", 130}, {"Equal", U"=", 131},
        {"Backspace", U"Backspace", 0x0E},
        {"Tab", U"Tab", 0x0F},
        {"KeyQ", U"q", 0x10}, {"KeyW", U"w", 0x11}, {"KeyE", U"e", 0x12}, {"KeyR", U"r", 0x13},
        {"KeyT", U"t", 0x14}, {"KeyY", U"y", 0x15}, {"KeyU", U"u", 0x16}, {"KeyI", U"i", 0x17},
        {"KeyO", U"o", 0x18}, {"KeyP", U"p", 0x19}, {"BracketLeft", U"[", 0x1A}, {"BracketRight", U"]", 0x1B},
        {"Enter", U"Enter", 166},
        {"KeyA", U"a", 0x1E}, {"KeyS", U"s", 0x1F}, {"KeyD", U"d", 0x20}, {"KeyF", U"f", 0x21},
        {"KeyG", U"g", 0x22}, {"KeyH", U"h", 0x23}, {"KeyJ", U"j", 0x24}, {"KeyK", U"k", 0x25},
        {"KeyL", U"l", 0x26}, {"Semicolon", U";", 0x27}, {"Quote", U"'", 0x28}, {"Backquote", U"`", 0x29},
        {"Backslash", U"\\", 0x2B},
        {"KeyZ", U"z", 0x2C}, {"KeyX", U"x", 0x2D}, {"KeyC", U"c", 0x2E}, {"KeyV", U"v", 0x2F},
        {"KeyB", U"b", 0x30}, {"KeyN", U"n", 0x31}, {"KeyM", U"m", 0x32}, {"Comma", U",", 0x33},
        {"Period", U".", 0x34}, {"Slash", U"/", 0x35},
        {"Space", U" ", 0x39},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(codes(withAlt("AltLeft", {{c.code, c.key}})), (std::vector<int>{0, c.expected})) << c.code;
    }
}

TEST(BrowserKeyEvents, CodesNameThePcKeysWithTheirEnhancedFlag) {
    const struct {
        const char* code;
        PcKey key;
    } cases[] = {
        {"Digit1", {scan::kDigit1, false}},  {"Digit0", {0x0B, false}},     {"KeyA", {0x1E, false}},
        {"Slash", {scan::kSlash, false}},    {"NumpadDivide", {scan::kSlash, true}},
        {"Enter", {scan::kEnter, false}},    {"NumpadEnter", {scan::kEnter, true}},
        {"AltLeft", {scan::kAlt, false}},    {"AltRight", {scan::kAlt, true}},
        {"ControlRight", {scan::kCtrl, true}}, {"Numpad7", {scan::kHome, false}},
        {"Home", {scan::kHome, true}},       {"F9", {0x43, false}},         {"F11", {scan::kF11, false}},
        {"NumpadDecimal", {scan::kDelete, false}}, {"Delete", {scan::kDelete, true}},
        {"", {0, false}},                    {"Unidentified", {0, false}},
    };
    for (const auto& c : cases) EXPECT_EQ(pcKeyOfCode(c.code), c.key) << c.code;
}

TEST(BrowserKeyEvents, ReleasesAndRepeatsAreReportedAsSuch) {
    BrowserKeys keys;
    const std::u32string a = U"a";
    RawKeyEvent raw = keys.rawKeyEvent({.down = true, .repeat = true, .code = "KeyA", .key = a});
    EXPECT_EQ(raw.action, RawKeyEvent::Action::Repeat);
    raw = keys.rawKeyEvent({.down = false, .code = "KeyA", .key = a, .shift = true});
    EXPECT_EQ(raw.action, RawKeyEvent::Action::Release);
    EXPECT_EQ(raw.character, 'a');
    EXPECT_TRUE(raw.modifiers.shift);
}

// Alt held when the page got the focus: the page saw neither Alt go down, and
// takes the left one.
TEST(BrowserKeyEvents, AnAltNotSeenGoingDownIsTheLeftOne) {
    EXPECT_EQ(codes(tapped("Digit1", U"1", {.alt = true})), (std::vector<int>{0, 120}));
}

TEST(BrowserKeyEvents, PastedTextTypesItsLinesAsKeys) {
    const struct {
        std::u32string text;
        std::vector<Key> expected;
    } cases[] = {
        {U"1\r\n-2.5\n3\r", {{false, '1'}, {false, 13}, {false, '-'}, {false, '2'}, {false, '.'}, {false, '5'},
                             {false, 13}, {false, '3'}, {false, 13}}},
        {U"1\t2 3", {{false, '1'}, {false, 9}, {false, '2'}, {false, ' '}, {false, '3'}}},
        {U"\x1b[A\x7f\x85", {{false, '['}, {false, 'A'}}},
        {U"\u00e9\u20ac", {{false, 0xE9}, {false, '?'}}},
        {U"", {}},
    };
    for (const auto& c : cases) {
        std::deque<Key> keys;
        appendPastedKeys(c.text, keys);
        EXPECT_EQ(std::vector<Key>(keys.begin(), keys.end()), c.expected);
    }
}

// Text an on-screen keyboard commits is typed once, key by key, as a PC
// keyboard types it: capitals with Shift (not as Ctrl or extended keys), a
// line end as Enter rather than Ctrl+Enter, a tab as Tab.
TEST(BrowserKeyEvents, CommittedTextTypesEachCharacterOnce) {
    const struct {
        std::u32string text;
        std::vector<int> expected;
    } cases[] = {
        {U"a3", {'a', '3'}},
        {U"Ab-2.5", {'A', 'b', '-', '2', '.', '5'}},
        {U"1\n", {'1', 13}},
        {U"\r\t", {13, 9}},
        {U"\u00f4\u20ac", {0xF4, '?'}},
        {U"\x1b\x7f\x85", {}},
        {U"", {}},
    };
    for (const auto& c : cases) {
        BrowserKeys browserKeys;
        std::deque<Key> keys;
        browserKeys.typeText(c.text, keys);
        std::vector<int> out;
        for (const Key& k : keys) {
            if (k.extended) out.push_back(0);
            out.push_back(k.code);
        }
        EXPECT_EQ(out, c.expected);
    }
}

}  // namespace
}  // namespace quadrelo
