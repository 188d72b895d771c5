/*
 * Checks KeyRules::translate against a table of raw key event sequences, built from small helpers
 * that make presses, repeats, releases and Alt moves with the modifiers held at each one. Each
 * case's events go one by one into a fresh KeyRules, and every Key it hands back is flattened into
 * READKEY codes: a 0 first for an extended key, then its code. The cases are grouped by rule: only
 * presses give keys, extended keys with Alt over Ctrl over Shift, the Enter and Tab exceptions,
 * and numbers typed on the keypad with Alt held. Whole sequences are needed because a single
 * keypad press under Alt gives nothing until the number is ended.
 */
#include "keys/key_event.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace quadrelo {
namespace {

using ::testing::ElementsAreArray;
using Action = RawKeyEvent::Action;

// What is held while a key moves.
constexpr KeyModifiers plain{};
constexpr KeyModifiers shift{.shift = true};
constexpr KeyModifiers ctrl{.ctrl = true};
constexpr KeyModifiers ctrlShift{.shift = true, .ctrl = true};
// Left and right Alt are separate flags, so bothAlts is the state with both Alt keys down, which
// the case ending a number on the last Alt release relies on.
constexpr KeyModifiers leftAlt{.leftAlt = true};
constexpr KeyModifiers rightAlt{.rightAlt = true};
constexpr KeyModifiers bothAlts{.leftAlt = true, .rightAlt = true};
constexpr KeyModifiers leftAltShift{.shift = true, .leftAlt = true};
constexpr KeyModifiers rightAltCtrl{.ctrl = true, .rightAlt = true};

// Main-row and keypad keys that are not named in key_codes.hpp.
constexpr std::uint8_t kQ = 0x10, kA = 0x1E, kS = 0x1F, kM = 0x32, kX = 0x2D, kDigit0 = 0x0B;

using Events = std::vector<RawKeyEvent>;

// Builds a RawKeyEvent in the order its aggregate takes: action, scan code, enhanced flag,
// character, then the modifiers held.
RawKeyEvent event(Action action, std::uint8_t key, bool enhanced, std::uint8_t character, KeyModifiers held) {
    return RawKeyEvent{action, key, enhanced, character, held};
}

// A key going down and up again.
Events tap(std::uint8_t key, std::uint8_t character, KeyModifiers held = plain) {
    // The release repeats the press's character and modifiers, so any key in the output must come
    // from the press alone, as rule 1 requires.
    return {event(Action::Press, key, false, character, held), event(Action::Release, key, false, character, held)};
}
// Enhanced presses share scan codes with other keys; the cases use them for the separate cursor
// block, keypad Slash and keypad Enter, and expect the same code from both in
// CursorBlockAndKeypadWithoutNumLock.
Events tapEnhanced(std::uint8_t key, std::uint8_t character, KeyModifiers held = plain) {
    return {event(Action::Press, key, true, character, held), event(Action::Release, key, true, character, held)};
}

// An Alt key going down or up; `held` is what stays held once it has moved.
RawKeyEvent altDown(bool right, KeyModifiers held) { return event(Action::Press, scan::kAlt, right, 0, held); }
// The `right` argument goes into the enhanced flag, so that flag alone tells right Alt from left;
// a release defaults to nothing held, which is what ends a keypad number.
RawKeyEvent altUp(bool right, KeyModifiers held = plain) { return event(Action::Release, scan::kAlt, right, 0, held); }

// Joins events in order, so a case reads left to right as the events arrive; the left side is
// taken by value and extended.
Events operator+(Events a, const Events& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
Events operator+(Events a, const RawKeyEvent& b) {
    a.push_back(b);
    return a;
}
// Lets a single Alt event start a chain, as withLeftAlt and withRightAlt do.
Events operator+(const RawKeyEvent& a, const Events& b) { return Events{a} + b; }

// A stroke with left or right Alt held around it.
Events withLeftAlt(const Events& keys) { return altDown(false, leftAlt) + keys + altUp(false); }
// With an empty stroke the pair still goes through an Alt press and release, which the
// ModifiersAndLocksAlone case expects to give no key.
Events withRightAlt(const Events& keys) { return altDown(true, rightAlt) + keys + altUp(true); }

// The name doubles as the gtest parameter name, so each must be unique and made only of letters,
// digits and underscores.
struct Case {
    std::string name;
    Events events;
    std::vector<int> codes;  // as READKEY hands them out: an extended key as 0, then its code
    // Failure messages show just the case name instead of dumping the events.
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

std::vector<Case> cases() {
    using namespace scan;
    // Worked Alt-keypad numbers: 6 then 5 make 65; keys under the keypad digits count even with
    // NumLock off, and the enhanced Left counts as 4. The number is kept modulo 256, so 257 gives
    // 1 and 0256, being 256, gives 0, which gives no key, as does a lone 0. A non-keypad key under
    // Alt gives its own extended code without ending the number, and a key pressed with no Alt
    // held drops the pending digits.
    return {
        // Rule 1: only presses give keys; a repeat counts as one
        {"CharacterKey", tap(kA, 'a'), {'a'}},
        {"RepeatCountsAsAPress",
         {event(Action::Press, kA, false, 'a', plain), event(Action::Repeat, kA, false, 'a', plain),
          event(Action::Release, kA, false, 'a', plain)},
         {'a', 'a'}},
        {"ShiftAlone", tap(kLeftShift, 0, shift), {}},
        {"ModifiersAndLocksAlone",
         tap(kRightShift, 0, shift) + tap(kCtrl, 0, ctrl) + tapEnhanced(kCtrl, 0, ctrl) + tap(kCapsLock, 0) +
             tap(kNumLock, 0) + tap(kScrollLock, 0) + withLeftAlt({}) + withRightAlt({}),
         {}},
        {"CtrlLetterTypesItsControlCode", tap(kS, 19, ctrl), {19}},
        {"CharacterOfNoPcKey", tap(0, 233), {233}},
        {"LeftAltWithCharacterOfNoPcKey", withLeftAlt(tap(0, 233, leftAlt)), {}},

        // Rule 2: extended keys, Alt over Ctrl over Shift
        {"F1", tap(kF1, 0), {0, 59}},
        {"FunctionKeys",
         tap(kF1, 0, shift) + tap(kF1, 0, ctrl) + tap(kF1, 0, ctrlShift) + tap(0x3E, 0, ctrl) + tap(kF10, 0) +
             tap(kF11, 0, shift) + tap(kF12, 0, ctrl),
         {0, 84, 0, 94, 0, 94, 0, 97, 0, 68, 0, 135, 0, 138}},
        {"AltFunctionKeys",
         withLeftAlt(tap(kF1, 0, leftAlt)) + withRightAlt(tap(kF12, 0, rightAltCtrl)),
         {0, 104, 0, 140}},
        {"CursorBlockAndKeypadWithoutNumLock",
         tapEnhanced(kLeft, 0) + tap(kLeft, 0) + tapEnhanced(kHome, 0, shift) + tap(kMiddle, 0) +
             tapEnhanced(kDelete, 0),
         {0, 75, 0, 75, 0, 71, 0, 76, 0, 83}},
        {"CtrlCursorKeys",
         tapEnhanced(kLeft, 0, ctrl) + tapEnhanced(kRight, 0, ctrl) + tapEnhanced(kUp, 0, ctrl) +
             tap(kMiddle, 0, ctrl) + tapEnhanced(kDown, 0, ctrl) + tapEnhanced(kPageUp, 0, ctrl) +
             tapEnhanced(kInsert, 0, ctrl) + tapEnhanced(kDelete, 0, ctrl),
         {0, 115, 0, 116, 0, 141, 0, 143, 0, 145, 0, 132, 0, 146, 0, 147}},
        {"AltDelete",
         withLeftAlt(tapEnhanced(kDelete, 0, leftAlt)) + withRightAlt(tap(kDelete, 0, rightAlt)),
         {0, 163, 0, 163}},
        {"CtrlDigitTypesNothing", tap(kDigit2, 0, ctrl), {0, 3}},
        {"LeftAltMainRow",
         withLeftAlt(tap(kDigit1, '1', leftAlt) + tap(kDigit0, '0', leftAlt) + tap(kEquals, '=', leftAlt)),
         {0, 120, 0, 129, 0, 131}},
        {"RightAltMainRowTypesTheCharacter", withRightAlt(tap(kDigit1, '1', rightAlt)), {'1'}},
        {"LeftAltLettersEitherCase",
         withLeftAlt(tap(kQ, 'q', leftAlt) + tap(kQ, 'Q', leftAltShift) + tap(kA, 'A', leftAltShift) +
                     tap(kM, 'M', leftAltShift)),
         {0, 16, 0, 16, 0, 30, 0, 50}},
        {"LeftAltOtherKeys",
         withLeftAlt(tap(kEscape, 27, leftAlt) + tap(kBackspace, 8, leftAlt) + tap(kKeypadPlus, '+', leftAlt)),
         {0, 1, 0, 14, 0, 78}},
        {"KeypadSlash",
         tapEnhanced(kSlash, '/') + tapEnhanced(kSlash, 0, shift) + tapEnhanced(kSlash, 0, ctrl),
         {0, 53, 0, 53, 0, 149}},
        {"AltKeypadSlash",
         withLeftAlt(tapEnhanced(kSlash, 0, leftAlt)) + withRightAlt(tapEnhanced(kSlash, '/', rightAlt)),
         {0, 164, 0, 164}},
        {"MainRowSlash", tap(kSlash, '/') + withLeftAlt(tap(kSlash, '/', leftAlt)), {'/', 0, 53}},

        // The Enter exception, and Shift+Tab
        {"EnterAndKeypadEnter", tap(kEnter, 13) + tapEnhanced(kEnter, 13) + tap(kEnter, 13, shift), {13, 13, 13}},
        {"CtrlEnter", tap(kEnter, 10, ctrl) + tapEnhanced(kEnter, 10, ctrl) + tap(kEnter, 10, ctrlShift), {10, 10, 10}},
        {"AltEnter",
         withLeftAlt(tap(kEnter, 13, leftAlt)) + withRightAlt(tapEnhanced(kEnter, 13, rightAlt)) +
             withRightAlt(tap(kEnter, 13, rightAlt)),
         {0, 166, 0, 166, 13}},
        {"Tab",
         tap(kTab, 9) + tap(kTab, 9, shift) + tap(kTab, 0, ctrl) + tap(kTab, 9, ctrlShift),
         {9, 0, 15, 0, 148, 0, 148}},

        // Rule 4: a number typed on the keypad with Alt held
        {"AltKeypad65", withLeftAlt(tap(kRight, '6', leftAlt) + tap(kMiddle, '5', leftAlt)), {65}},
        {"AltKeypad65NumLockOff", withLeftAlt(tap(kRight, 0, leftAlt) + tap(kMiddle, 0, leftAlt)), {65}},
        {"AltKeypad65RightAlt", withRightAlt(tap(kRight, '6', rightAlt) + tap(kMiddle, '5', rightAlt)), {65}},
        {"AltKeypad257WrapsTo1",
         withLeftAlt(tap(kDown, '2', leftAlt) + tap(kMiddle, '5', leftAlt) + tap(kHome, '7', leftAlt)),
         {1}},
        {"AltKeypad0GivesNothing", withLeftAlt(tap(kInsert, '0', leftAlt)), {}},
        {"AltKeypad0256GivesNothing",
         withLeftAlt(tap(kInsert, '0', leftAlt) + tap(kDown, '2', leftAlt) + tap(kMiddle, '5', leftAlt) +
                     tap(kRight, '6', leftAlt)),
         {}},
        {"AltLeftGivesNothingByItself", Events{altDown(false, leftAlt)} + tapEnhanced(kLeft, 0, leftAlt), {}},
        {"AltLeftIsTheDigit4", withLeftAlt(tapEnhanced(kLeft, 0, leftAlt)), {4}},
        {"AltCursorBlockDigits",
         withRightAlt(tapEnhanced(kPageUp, 0, rightAlt) + tapEnhanced(kEnd, 0, rightAlt)),
         {91}},
        {"NumberEndsWithTheLastAltReleased",
         Events{altDown(false, leftAlt), altDown(true, bothAlts)} + tap(kRight, '6', bothAlts) +
             altUp(false, rightAlt) + tap(kMiddle, '5', rightAlt) + altUp(true),
         {65}},
        {"OtherKeysDuringTheNumber",
         withLeftAlt(tap(kRight, '6', leftAlt) + tap(kX, 'x', leftAlt) + tap(kMiddle, '5', leftAlt)),
         {0, 45, 65}},
        {"AltReleaseThatNeverCame",
         Events{altDown(false, leftAlt)} + tap(kRight, '6', leftAlt) + tap(kA, 'a') + withLeftAlt({}),
         {'a'}},
        {"NumbersOneAfterTheOther",
         withLeftAlt(tap(kRight, '6', leftAlt) + tap(kMiddle, '5', leftAlt)) +
             withLeftAlt(tap(kRight, '6', leftAlt) + tap(kRight, '6', leftAlt)),
         {65, 66}},
    };
}

// Each Case becomes its own instance of the one test below.
class KeyRulesTable : public ::testing::TestWithParam<Case> {};

TEST_P(KeyRulesTable, TranslatesRawEventsIntoReadKeyCodes) {
    // A fresh KeyRules per case, so no Alt or number state carries over from an earlier case.
    KeyRules rules;
    std::vector<int> codes;
    for (const RawKeyEvent& e : GetParam().events) {
        // Releases, lone modifiers and digits of an Alt number in progress give no key and add
        // nothing.
        if (const std::optional<Key> key = rules.translate(e)) {
            // Extended keys are written as READKEY hands them out, a 0 before the code, so F1
            // becomes 0, 59.
            if (key->extended) codes.push_back(0);
            codes.push_back(key->code);
        }
    }
    // ElementsAreArray checks count and order, so an extra, missing or swapped key fails.
    EXPECT_THAT(codes, ElementsAreArray(GetParam().codes));
}

// The lambda names each instance after its case, so a failure reports e.g.
// Keys/KeyRulesTable.AltKeypad65.
INSTANTIATE_TEST_SUITE_P(Keys, KeyRulesTable, ::testing::ValuesIn(cases()),
                         [](const auto& test) { return test.param.name; });

}  // namespace
}  // namespace quadrelo
