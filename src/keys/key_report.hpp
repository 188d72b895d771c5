#pragma once
// Key events as a terminal with the keyboard protocol reports them, turned
// into raw key events for the key rules. The terminal names keys by code
// ("CSI code[:shifted[:base]] ; modifiers[:event] [; text] u") or by the
// legacy finals ("CSI 1;5:3 D"); the decoder reads the sequence and hands
// over the key it names.
//
// Decisions where the protocol leaves room:
// - Caps Lock and Num Lock change nothing but the text the terminal
//   reports; Meta counts as Alt; Super and Hyper count for nothing.
// - The Alt bit does not tell left from right: the Alt keys' own press and
//   release reports do. A key reported with the Alt bit while neither Alt
//   key is known to be down (it went down before the program asked for
//   reports) is taken as pressed with left Alt, as a terminal's Alt always
//   is. A key reported without the Alt bit ends any Alt thought down, so a
//   release lost to another window does not stay held.
// - The character a key types: the text the terminal reports with it; else,
//   as a PC console would give it, the shifted key the terminal reports, or
//   the key's character on a US keyboard with Shift and Ctrl applied. A code
//   point past 255 types "?".

#include <cstdint>
#include <optional>

#include "keys/key_event.hpp"
#include "keys/key_layout.hpp"

namespace quadrelo {

// The PC key that a key's codes in the protocol stand for: the main block's
// keys by the character they type unshifted, the keypad and modifier keys by
// the protocol's private-use codes. A key of another layout is the key in
// the same place on a US keyboard (its base code, 0 if not reported), or,
// failing that, a key that types its character. Nothing for keys a PC
// keyboard lacks.
std::optional<PcKey> keyOfCodes(int code, int baseCode);

struct KeyReport {
    PcKey key;
    int modifiers = 1;    // the protocol's parameter: 1 + the modifier bits
    int event = 1;        // 1 press, 2 repeat, 3 release
    int text = 0;         // the first code point of the text the key types; 0 for none
    int shiftedCode = 0;  // the key's code with Shift, when Shift is held; 0 if not reported
};

class KeyReports {
public:
    // The key a report gives, if any, through the key rules.
    std::optional<Key> read(const KeyReport& report);

    // The raw key event a report stands for; keeps track of the Alt keys.
    RawKeyEvent event(const KeyReport& report);

private:
    KeyModifiers altKeys(const KeyReport& report, bool alt);

    KeyRules rules_;
    bool leftAltDown_ = false;
    bool rightAltDown_ = false;
};

}  // namespace quadrelo
