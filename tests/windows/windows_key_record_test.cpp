// The Windows console's key records through the key rules: the records are
// built here as the console delivers them (virtual key, scan code, character,
// control-key state), so this runs on every platform.
#include "windows/windows_key_record.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "support/fake_terminal.hpp"

namespace quadrelo {
namespace {

using namespace key_state;

// Virtual keys of the keys used below (their scan codes are the key rules').
constexpr std::uint16_t kAltScan = scan::kAlt;
constexpr std::uint16_t kShiftScan = scan::kLeftShift;
constexpr std::uint16_t kEnterScan = scan::kEnter;
constexpr std::uint16_t kSlashScan = scan::kSlash;  // keypad "/" with the enhanced flag
constexpr std::uint16_t kMainOneScan = scan::kDigit1;
constexpr std::uint16_t kVkMenu = 0x12;
constexpr std::uint16_t kVkShift = 0x10;
constexpr std::uint16_t kVkControl = 0x11;
constexpr std::uint16_t kVkReturn = 0x0D;
constexpr std::uint16_t kVkDivide = 0x6F;
constexpr std::uint16_t kVkNumpad0 = 0x60;

// The keypad's digit keys: the scan code of each digit 0..9.
constexpr std::uint16_t kKeypadScan[10] = {scan::kInsert, scan::kEnd,  scan::kDown,   scan::kPageDown, scan::kLeft,
                                           scan::kMiddle, scan::kRight, scan::kHome, scan::kUp,       scan::kPageUp};

ConsoleKeyRecord key(bool down, std::uint16_t vk, std::uint16_t scan, char16_t ch, std::uint32_t state) {
    return {.keyDown = down, .repeatCount = 1, .virtualKeyCode = vk, .virtualScanCode = scan, .character = ch,
            .controlKeyState = state};
}

// Down and up of one key.
void tap(std::vector<ConsoleKeyRecord>& records, std::uint16_t vk, std::uint16_t scan, char16_t ch,
         std::uint32_t state) {
    records.push_back(key(true, vk, scan, ch, state));
    records.push_back(key(false, vk, scan, ch, state));
}

// Left Alt held over keypad digits, as the console reports it: the digits
// without a character, and the Alt release carrying the character the
// console composed (which the rules do not need).
std::vector<ConsoleKeyRecord> altKeypad(const std::vector<int>& digits, char16_t composed) {
    std::vector<ConsoleKeyRecord> records{key(true, kVkMenu, kAltScan, 0, kLeftAlt | kNumLock)};
    for (int d : digits) {
        tap(records, static_cast<std::uint16_t>(kVkNumpad0 + d), kKeypadScan[d], 0, kLeftAlt | kNumLock);
    }
    records.push_back(key(false, kVkMenu, kAltScan, composed, kNumLock));
    return records;
}

// An Alt key (left, or right with its enhanced flag) held over main-row 1.
std::vector<ConsoleKeyRecord> altOne(bool left) {
    const std::uint32_t held = left ? kLeftAlt : kRightAlt;
    const std::uint32_t altFlags = left ? 0 : kEnhanced;
    std::vector<ConsoleKeyRecord> records{key(true, kVkMenu, kAltScan, 0, held | altFlags)};
    tap(records, '1', kMainOneScan, u'1', held);
    records.push_back(key(false, kVkMenu, kAltScan, 0, altFlags));
    return records;
}

// The keys these records give, through one set of key rules.
std::deque<Key> keysOf(const std::vector<ConsoleKeyRecord>& records) {
    KeyRules rules;
    std::deque<Key> keys;
    for (const ConsoleKeyRecord& r : records) translateRecord(rules, r, keys);
    return keys;
}

// The codes READKEY would return for these records: an extended key as 0,
// then its code.
std::vector<int> codes(const std::vector<ConsoleKeyRecord>& records) {
    std::vector<int> out;
    for (const Key& k : keysOf(records)) {
        if (k.extended) out.push_back(0);
        out.push_back(k.code);
    }
    return out;
}

TEST(WindowsKeyRecords, GiveTheCodesOfTheKeyRules) {
    std::vector<ConsoleKeyRecord> keypadSlash;
    tap(keypadSlash, kVkDivide, kSlashScan, u'/', kEnhanced | kNumLock);
    std::vector<ConsoleKeyRecord> keypadEnter;
    tap(keypadEnter, kVkReturn, kEnterScan, u'\r', kEnhanced);
    std::vector<ConsoleKeyRecord> ctrlEnter{key(true, kVkControl, scan::kCtrl, 0, kLeftCtrl)};
    tap(ctrlEnter, kVkReturn, kEnterScan, u'\n', kLeftCtrl);
    ctrlEnter.push_back(key(false, kVkControl, scan::kCtrl, 0, 0));
    std::vector<ConsoleKeyRecord> shiftAlone;
    tap(shiftAlone, kVkShift, kShiftScan, 0, kShift);
    std::vector<ConsoleKeyRecord> releasesOnly{key(false, 'A', 30, u'a', 0), key(false, 0x70, scan::kF1, 0, 0)};

    const struct {
        const char* what;
        std::vector<ConsoleKeyRecord> records;
        std::vector<int> expected;
    } cases[] = {
        {"Alt, keypad 6 5", altKeypad({6, 5}, u'A'), {65}},
        {"Alt, keypad 2 5 7 (modulo 256)", altKeypad({2, 5, 7}, 1), {1}},
        {"Alt, keypad 0", altKeypad({0}, 0), {}},
        {"Alt, keypad 9 8", altKeypad({9, 8}, u'b'), {98}},
        {"left Alt+1", altOne(true), {0, 120}},
        {"right Alt+1", altOne(false), {'1'}},
        {"keypad /", keypadSlash, {0, 53}},
        {"keypad Enter", keypadEnter, {13}},
        {"Ctrl+Enter", ctrlEnter, {10}},
        {"Shift alone", shiftAlone, {}},
        {"releases alone", releasesOnly, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(codes(c.records), c.expected) << c.what;
}

// A held key arrives as one record with a repeat count: one press for each.
TEST(WindowsKeyRecords, ARepeatCountTypesTheKeyThatManyTimes) {
    ConsoleKeyRecord held = key(true, 'A', 30, u'a', 0);
    held.repeatCount = 3;
    EXPECT_EQ(codes({held}), (std::vector<int>{'a', 'a', 'a'}));
}

TEST(WindowsKeyRecords, CharactersBeyondLatin1ReadAsAQuestionMark) {
    EXPECT_EQ(codes({key(true, 0, 0x1E, u'\u00e1', 0)}), std::vector<int>{0xE1});
    EXPECT_EQ(codes({key(true, 0, 0x12, u'\u20ac', 0)}), std::vector<int>{'?'});
    // A character outside the Basic Multilingual Plane comes as two records,
    // one for each half: one "?" for the whole.
    EXPECT_EQ(codes({key(true, 0, 0, u'\xd83d', 0), key(true, 0, 0, u'\xde00', 0)}), std::vector<int>{'?'});
}

TEST(WindowsKeyRecords, TellTheEnhancedFlagAndEachAltApart) {
    const std::optional<RawKeyEvent> event =
        rawKeyEvent(key(false, kVkMenu, kAltScan, 0, kRightAlt | kLeftCtrl | kShift | kEnhanced));
    ASSERT_TRUE(event);
    EXPECT_EQ(event->action, RawKeyEvent::Action::Release);
    EXPECT_EQ(event->scanCode, kAltScan);
    EXPECT_TRUE(event->enhanced);
    EXPECT_EQ(event->modifiers, (KeyModifiers{.shift = true, .ctrl = true, .leftAlt = false, .rightAlt = true}));
}

// Keypad "/" in a typed line is "/", as the console's line takes it.
TEST(WindowsKeyRecords, KeypadSlashTypesASlashInALine) {
    std::vector<ConsoleKeyRecord> records;
    tap(records, '1', kMainOneScan, u'1', 0);
    tap(records, kVkDivide, kSlashScan, u'/', kEnhanced | kNumLock);
    tap(records, kVkReturn, kEnterScan, u'\r', kEnhanced);
    testing::FakeTerminal terminal;
    terminal.decodedKeys(keysOf(records));
    Console console(terminal);
    EXPECT_EQ(console.readLine(), "1/\r\n");
    EXPECT_EQ(console.window().rowText(1).substr(0, 2), "1/");
}

}  // namespace
}  // namespace quadrelo
