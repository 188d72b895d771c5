#include "keys/key_decoder.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <limits>

#include "keys/key_event.hpp"
#include "keys/key_layout.hpp"

namespace quadrelo {
namespace {

constexpr std::uint32_t kInvalidCharacter = 0xFFFD;

constexpr Key ord(std::uint8_t code) { return Key{false, code}; }

struct Modifiers {
    bool shift = false;
    bool alt = false;
    bool ctrl = false;
};

// xterm's modifier parameter: 1 + the bits below.
constexpr int kXtermShift = 1;
constexpr int kXtermAlt = 2;
constexpr int kXtermCtrl = 4;
constexpr int kXtermMeta = 8;
// Meta is the Alt key on the keyboards this program meets.
constexpr int kXtermAltOrMeta = kXtermAlt | kXtermMeta;
constexpr int kXtermLastModifiers = 1 + (kXtermShift | kXtermAltOrMeta | kXtermCtrl);

std::optional<Modifiers> modifiersFrom(int parameter) {
    if (parameter < 1 || parameter > kXtermLastModifiers) return std::nullopt;
    const int bits = parameter - 1;
    return Modifiers{(bits & kXtermShift) != 0, (bits & kXtermAltOrMeta) != 0, (bits & kXtermCtrl) != 0};
}

// A key pressed on a terminal, as a PC console reports it, through the key
// rules. A terminal reports no releases, so each press stands alone: with
// Alt held, the keypad's digit keys and the cursor keys that match them
// collect a number that no release ever ends, and give nothing. The desktop
// takes Alt+Tab and Alt+Space before they reach a terminal.
std::optional<Key> pressed(const PcKey& key, Modifiers mods) {
    if (mods.alt && (key.scanCode == scan::kTab || key.scanCode == scan::kSpace)) return std::nullopt;
    RawKeyEvent event;
    event.scanCode = key.scanCode;
    event.enhanced = key.enhanced;
    event.character = typedCharacter(key, mods.shift, mods.ctrl);
    event.modifiers = KeyModifiers{.shift = mods.shift, .ctrl = mods.ctrl, .leftAlt = mods.alt};
    return KeyRules{}.translate(event);
}

// The key tables below are laid out as tables.
// clang-format off
enum class Named {
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Home, Up, PageUp, Left, Middle, Right, End, Down, PageDown, Insert, Delete,
    Tab, Enter, Backspace, Escape, KeypadSlash,
};

constexpr PcKey functionKey(int n) { return PcKey{static_cast<std::uint8_t>(scan::kF1 + n - 1)}; }
constexpr PcKey cursorKey(std::uint8_t key) { return PcKey{key, true}; }

// The PC key each named key of a terminal stands for. Terminals send the
// keypad's middle key only as a cursor key (Num Lock off).
constexpr std::array<PcKey, 28> kNamedKeys = {{
    functionKey(1), functionKey(2), functionKey(3), functionKey(4), functionKey(5), functionKey(6),
    functionKey(7), functionKey(8), functionKey(9), functionKey(10), PcKey{scan::kF11}, PcKey{scan::kF12},
    cursorKey(scan::kHome), cursorKey(scan::kUp), cursorKey(scan::kPageUp), cursorKey(scan::kLeft),
    PcKey{scan::kMiddle}, cursorKey(scan::kRight), cursorKey(scan::kEnd), cursorKey(scan::kDown),
    cursorKey(scan::kPageDown), cursorKey(scan::kInsert), cursorKey(scan::kDelete),
    PcKey{scan::kTab}, PcKey{scan::kEnter}, PcKey{scan::kBackspace}, PcKey{scan::kEscape},
    PcKey{scan::kSlash, true, '/'},
}};

const PcKey& pcKeyOf(Named key) { return kNamedKeys[static_cast<std::size_t>(key)]; }

// A key with the modifiers of its sequence, and Alt when ESC came first.
std::optional<Key> resolve(const PcKey& key, std::optional<Modifiers> mods, bool alt) {
    if (!mods) return std::nullopt;
    mods->alt = mods->alt || alt;
    return pressed(key, *mods);
}

std::optional<Key> resolve(std::optional<Named> key, std::optional<Modifiers> mods, bool alt) {
    return key ? resolve(pcKeyOf(*key), mods, alt) : std::nullopt;
}

Named functionKeyNumber(int n) { return static_cast<Named>(static_cast<int>(Named::F1) + n - 1); }

std::optional<Named> letterKey(std::uint8_t final) {
    switch (final) {
        case 'A': return Named::Up;
        case 'B': return Named::Down;
        case 'C': return Named::Right;
        case 'D': return Named::Left;
        case 'E': return Named::Middle;
        case 'F': return Named::End;
        case 'G': return Named::Middle;
        case 'H': return Named::Home;
        case 'P': case 'Q': case 'R': case 'S': return functionKeyNumber(final - 'P' + 1);
        default: return std::nullopt;
    }
}

std::optional<Named> tildeKey(int number) {
    switch (number) {
        case 1: case 7: return Named::Home;
        case 2: return Named::Insert;
        case 3: return Named::Delete;
        case 4: case 8: return Named::End;
        case 5: return Named::PageUp;
        case 6: return Named::PageDown;
        case 11: case 12: case 13: case 14: case 15: return functionKeyNumber(number - 10);
        case 17: case 18: case 19: case 20: case 21: return functionKeyNumber(number - 11);
        case 23: case 24: return functionKeyNumber(number - 12);
        default: return std::nullopt;
    }
}
// clang-format on

// A key the terminal reports by its character code ("CSI 27;m;k~", "CSI k;m u"):
// Tab, Enter, Backspace (either byte) and Escape.
std::optional<Key> reportedKey(int code, int modifier, bool alt) {
    if (code != ascii::kTab && code != ascii::kReturn && code != ascii::kBackspace && code != ascii::kDelete &&
        code != ascii::kEscape)
        return std::nullopt;
    const std::optional<TypedKey> key = keyTyping(static_cast<std::uint8_t>(code));
    return key ? resolve(PcKey{key->scanCode}, modifiersFrom(modifier), alt) : std::nullopt;
}

using Params = KeyDecoder::Params;

std::optional<Key> letterForm(std::uint8_t final, const Params& p, bool alt) {
    if (p.count > 2 || p.value(0, 1) != 1) return std::nullopt;
    std::optional<Modifiers> mods = modifiersFrom(p.value(1, 1));
    if (final != 'Z') return resolve(letterKey(final), mods, alt);
    if (mods) mods->shift = true;  // back-tab is Tab with Shift
    return resolve(Named::Tab, mods, alt);
}

std::optional<Key> tildeForm(const Params& p, bool alt) {
    if (p.count == 3 && p.value(0, 0) == 27) return reportedKey(p.value(2, 0), p.value(1, 1), alt);
    if (p.count > 2) return std::nullopt;
    return resolve(tildeKey(p.value(0, 0)), modifiersFrom(p.value(1, 1)), alt);
}

// rxvt marks modified tilde keys by the final byte instead of a parameter.
std::optional<Key> rxvtForm(const Params& p, Modifiers mods, bool alt) {
    if (p.count != 1) return std::nullopt;
    return resolve(tildeKey(p.value(0, 0)), mods, alt);
}

std::optional<Named> rxvtArrow(std::uint8_t final) { return letterKey(final - 'a' + 'A'); }

std::optional<Key> csiKey(std::uint8_t final, const Params& p, bool alt) {
    if (!p.plain()) return std::nullopt;
    switch (final) {
        case '~': return tildeForm(p, alt);
        case 'u': return p.count <= 2 ? reportedKey(p.value(0, 0), p.value(1, 1), alt) : std::nullopt;
        case '$': return rxvtForm(p, Modifiers{true, false, false}, alt);
        case '^': return rxvtForm(p, Modifiers{false, false, true}, alt);
        case '@': return rxvtForm(p, Modifiers{true, false, true}, alt);
        case 'a':
        case 'b':
        case 'c':
        case 'd': return p.count == 0 ? resolve(rxvtArrow(final), Modifiers{true, false, false}, alt) : std::nullopt;
        default: return letterForm(final, p, alt);
    }
}

// The application keypad's character keys ("SS3 j".."SS3 y", "SS3 X"); with
// Alt they collect a keypad number and deliver nothing.
std::optional<Key> keypadCharacter(std::uint8_t final, Modifiers mods, bool alt) {
    if (mods.alt || alt) return std::nullopt;
    if (final == 'X') return ord('=');
    if (final >= 'j' && final <= 'y') return ord(static_cast<std::uint8_t>(final - 0x40));
    return std::nullopt;
}

// SS3 carries its modifier as "SS3 1;mX" or, on older terminals, "SS3 mX".
std::optional<Key> ss3Key(std::uint8_t final, const Params& p, bool alt) {
    if (!p.plain() || p.count > 2) return std::nullopt;
    std::optional<Modifiers> mods = modifiersFrom(p.count == 2 ? p.value(1, 1) : p.value(0, 1));
    if (!mods) return std::nullopt;
    if (final == 'M') return resolve(Named::Enter, mods, alt);
    if (final == 'o') return resolve(Named::KeypadSlash, mods, alt);
    if (final >= 'a' && final <= 'd') {  // rxvt's Ctrl+arrows
        mods->ctrl = true;
        return resolve(rxvtArrow(final), mods, alt);
    }
    if (auto key = keypadCharacter(final, *mods, alt)) return key;
    return resolve(letterKey(final), mods, alt);
}

// What ESC followed by an ASCII byte gives: the key that sends the byte,
// pressed with Alt. Alt with a shifted symbol gives its key (Alt+"!" is
// Alt+1), and Alt wins over the Ctrl of a control byte.
std::optional<Key> altKey(std::uint8_t byte) {
    const std::optional<TypedKey> key = keyTyping(byte);
    if (!key) return std::nullopt;
    return pressed(PcKey{key->scanCode}, Modifiers{key->shift, true, key->ctrl});
}

Key ordinaryKey(std::uint8_t byte) {
    // NUL is Ctrl+2; an ordinary 0 would start an extended key.
    if (byte == 0) return Key{true, extended::kCtrl2};
    if (byte == ascii::kDelete || byte == ascii::kBackspace) return ord(ascii::kBackspace);
    return ord(byte);
}

// A terminal's answer to a query: "CSI ? flags u" for the keyboard protocol's
// flags, "CSI ? ... c" for the device attributes.
std::optional<TerminalReply> terminalReply(std::uint8_t final, const Params& p) {
    if (!p.replyMarker) return std::nullopt;
    if (final == 'c') return TerminalReply{TerminalReply::Kind::DeviceAttributes, 0};
    if (final == 'u' && p.count <= 1 && !p.malformed && !p.subValues) {
        return TerminalReply{TerminalReply::Kind::KeyboardFlags, p.value(0, 0)};
    }
    return std::nullopt;
}

// A key event as the keyboard protocol reports it: the "u" form, or a
// legacy final with modifiers and the event ("CSI 1;5:3 D", "CSI 3;1:2 ~").
std::optional<KeyReport> keyReport(std::uint8_t final, const Params& p) {
    if (p.malformed || p.replyMarker) return std::nullopt;
    std::optional<PcKey> key;
    if (final == 'u') {
        key = keyOfCodes(p.value(0, 0), p.subValue(0, 2, 0));
    } else if (final == '~' && p.count <= 2) {
        if (const std::optional<Named> named = tildeKey(p.value(0, 0))) key = pcKeyOf(*named);
    } else if (p.count <= 2 && p.value(0, 1) == 1) {
        if (const std::optional<Named> named = letterKey(final)) key = pcKeyOf(*named);
    }
    if (!key) return std::nullopt;
    KeyReport report;
    report.key = *key;
    report.modifiers = p.value(1, 1);
    report.event = p.subValue(1, 1, 1);
    if (final == 'u') {
        report.shiftedCode = p.subValue(0, 1, 0);
        report.text = p.subValue(2, 0, 0);
    }
    return report;
}

bool isFinalByte(std::uint8_t byte) { return byte >= 0x40 && byte <= 0x7E; }
bool isSequenceByte(std::uint8_t byte) { return byte >= 0x20 && byte <= 0x7E; }

std::int64_t plusTimeout(std::int64_t ms, std::int64_t timeout) {
    constexpr std::int64_t kLatest = std::numeric_limits<std::int64_t>::max();
    return ms > kLatest - timeout ? kLatest : ms + timeout;
}

}  // namespace

void KeyDecoder::Params::add(std::uint8_t byte) {
    if (length >= kMaxSequenceLength) {
        malformed = true;
        return;
    }
    ++length;
    if (byte == '?' && length == 1) {
        replyMarker = true;
        return;
    }
    const bool digit = byte >= '0' && byte <= '9';
    if (count == 0 && (digit || byte == ';' || byte == ':')) count = 1;
    if (digit) {
        if (subIndex == kMaxSubValues) return;
        int& v = values[count - 1][subIndex];
        v = std::min(v * 10 + (byte - '0'), 99999);
    } else if (byte == ';') {
        if (count == kMaxValues) {
            malformed = true;
        } else {
            ++count;
            subIndex = 0;
        }
    } else if (byte == ':') {
        subValues = true;
        subIndex = std::min(subIndex + 1, kMaxSubValues);
    } else {
        malformed = true;  // private markers, intermediates
    }
}

int KeyDecoder::Params::subValue(int index, int sub, int absent) const {
    if (index >= count) return absent;
    const int v = values[index][sub];
    return v != 0 ? v : absent;
}

void KeyDecoder::feed(std::uint8_t byte, std::int64_t nowMs) {
    expire(nowMs);
    lastByteMs_ = nowMs;
    process(byte);
}

void KeyDecoder::feed(std::string_view bytes, std::int64_t nowMs) {
    for (char c : bytes) feed(static_cast<std::uint8_t>(c), nowMs);
}

std::optional<std::int64_t> KeyDecoder::deadline() const {
    if (state_ == State::Ground) return std::nullopt;
    const bool reply = state_ == State::Csi && params_.replyMarker;
    return plusTimeout(lastByteMs_, reply ? kReplyTimeoutMs : kEscapeTimeoutMs);
}

void KeyDecoder::expire(std::int64_t nowMs) {
    const std::optional<std::int64_t> due = deadline();
    if (due && nowMs >= *due) resolvePending();
}

bool KeyDecoder::hasKey() const { return !keys_.empty(); }

Key KeyDecoder::next() {
    assert(hasKey());
    const Key key = keys_.front();
    keys_.pop_front();
    return key;
}

void KeyDecoder::process(std::uint8_t byte) {
    switch (state_) {
        case State::Ground: ground(byte); break;
        case State::Escape: afterEscape(byte); break;
        case State::EscapeEscape: afterEscapeEscape(byte); break;
        case State::Csi: inCsi(byte); break;
        case State::LinuxFunction: inLinuxFunction(byte); break;
        case State::Ss3: inSs3(byte); break;
        case State::Utf8: inUtf8(byte); break;
        case State::MouseReport: inMouseReport(byte); break;
    }
}

void KeyDecoder::ground(std::uint8_t byte) {
    alt_ = false;
    if (byte == ascii::kEscape) {
        state_ = State::Escape;
    } else if (byte >= 0x80) {
        startUtf8(byte);
    } else {
        emit(ordinaryKey(byte));
    }
}

void KeyDecoder::afterEscape(std::uint8_t byte) {
    if (byte == ascii::kEscape) {
        state_ = State::EscapeEscape;
    } else if (byte == '[') {
        startSequence(State::Csi);
    } else if (byte == 'O') {
        startSequence(State::Ss3);
    } else {
        state_ = State::Ground;
        alt_ = true;
        if (byte >= 0x80)
            startUtf8(byte);  // Alt with a non-ASCII character: no code
        else
            emit(altKey(byte));
    }
}

// ESC ESC is Alt+Escape, unless it begins a sequence sent with Alt held.
void KeyDecoder::afterEscapeEscape(std::uint8_t byte) {
    if (byte == '[' || byte == 'O') {
        startSequence(byte == '[' ? State::Csi : State::Ss3);
        alt_ = true;
        return;
    }
    emit(altKey(ascii::kEscape));
    state_ = State::Ground;
    ground(byte);
}

void KeyDecoder::inCsi(std::uint8_t byte) {
    if (!isSequenceByte(byte)) {
        abandon(byte);
    } else if (byte == '[' && params_.length == 0) {
        state_ = State::LinuxFunction;
    } else if (byte == '$' && params_.count > 0 && params_.plain()) {
        state_ = State::Ground;  // rxvt ends Shift+tilde keys with "$"
        emit(csiKey(byte, params_, alt_));
    } else if (byte == 'M' && params_.length == 0) {
        startMouseReport();
    } else if (!isFinalByte(byte)) {
        params_.add(byte);
    } else {
        endCsi(byte);
    }
}

void KeyDecoder::endCsi(std::uint8_t final) {
    state_ = State::Ground;
    if (const std::optional<TerminalReply> reply = terminalReply(final, params_)) {
        // The program asks for key events as soon as the terminal shows it
        // can report them.
        if (reply->kind == TerminalReply::Kind::KeyboardFlags) keyEvents_ = true;
        replies_.push_back(*reply);
    } else if (const std::optional<KeyReport> report = keyEvents_ ? keyReport(final, params_) : std::nullopt) {
        emit(reports_.read(*report));
    } else {
        emit(csiKey(final, params_, alt_));
    }
}

// "CSI M" is followed by the button, column and row of a mouse report, each a
// value plus 32 sent as one raw byte, or (in the UTF-8 mouse mode) as a
// two-byte character once it passes 95. A lead byte followed by a
// continuation byte is read as one character: in the raw form that pair is a
// click far right and low on a very large screen, and the report then waits
// for one byte more, which the timeout resolves before a real key arrives.
void KeyDecoder::startMouseReport() {
    state_ = State::MouseReport;
    mouseCharacters_ = 3;
    mouseLead_ = false;
}

void KeyDecoder::inMouseReport(std::uint8_t byte) {
    const bool continuation = byte >= 0x80 && byte <= 0xBF;
    if (mouseLead_) {
        mouseLead_ = false;
        if (continuation) {  // the character counted at its lead is whole
            if (mouseCharacters_ == 0) state_ = State::Ground;
            return;
        }
        if (mouseCharacters_ == 0) {
            abandon(byte);  // the report ended with a raw byte; this one stands alone
            return;
        }
    }
    // NUL stands for a position beyond what one byte can tell; any other
    // control byte cannot be part of a report.
    if (byte < 0x20 && byte != 0) {
        abandon(byte);
        return;
    }
    --mouseCharacters_;
    mouseLead_ = byte >= 0xC2 && byte <= 0xDF;
    if (mouseCharacters_ == 0 && !mouseLead_) state_ = State::Ground;
}

// The Linux console's F1..F5: "CSI [A".."CSI [E".
void KeyDecoder::inLinuxFunction(std::uint8_t byte) {
    if (!isSequenceByte(byte)) {
        abandon(byte);
        return;
    }
    state_ = State::Ground;
    if (byte >= 'A' && byte <= 'E') emit(resolve(functionKeyNumber(byte - 'A' + 1), Modifiers{}, alt_));
}

void KeyDecoder::inSs3(std::uint8_t byte) {
    if (!isSequenceByte(byte)) {
        abandon(byte);
    } else if ((byte >= '0' && byte <= '9') || byte == ';') {
        params_.add(byte);
    } else {
        state_ = State::Ground;
        emit(ss3Key(byte, params_, alt_));
    }
}

void KeyDecoder::startUtf8(std::uint8_t lead) {
    auto begin = [this](int more, std::uint32_t bits, std::uint8_t low, std::uint8_t high) {
        state_ = State::Utf8;
        continuationBytes_ = more;
        codePoint_ = bits;
        continuationLow_ = low;
        continuationHigh_ = high;
    };
    // The bounds on the first continuation byte exclude overlong forms,
    // surrogates and code points beyond U+10FFFF.
    if (lead < 0xC2 || lead > 0xF4)
        emitCharacter(kInvalidCharacter);
    else if (lead <= 0xDF)
        begin(1, lead & 0x1Fu, 0x80, 0xBF);
    else if (lead == 0xE0)
        begin(2, lead & 0x0Fu, 0xA0, 0xBF);
    else if (lead <= 0xEF)
        begin(2, lead & 0x0Fu, 0x80, lead == 0xED ? 0x9F : 0xBF);
    else if (lead == 0xF0)
        begin(3, lead & 0x07u, 0x90, 0xBF);
    else
        begin(3, lead & 0x07u, 0x80, lead == 0xF4 ? 0x8F : 0xBF);
}

void KeyDecoder::inUtf8(std::uint8_t byte) {
    if (byte < continuationLow_ || byte > continuationHigh_) {
        emitCharacter(kInvalidCharacter);
        abandon(byte);
        return;
    }
    codePoint_ = (codePoint_ << 6) | (byte & 0x3Fu);
    continuationLow_ = 0x80;
    continuationHigh_ = 0xBF;
    if (--continuationBytes_ == 0) {
        state_ = State::Ground;
        emitCharacter(codePoint_);
    }
}

void KeyDecoder::emitCharacter(std::uint32_t codePoint) {
    if (alt_) return;  // Alt with a character outside ASCII has no code
    emit(ord(typedByte(codePoint)));
}

void KeyDecoder::startSequence(State state) {
    state_ = state;
    alt_ = false;
    params_ = Params{};
}

// The byte cannot belong to the sequence in progress: drop the sequence and
// decode the byte on its own, so a broken sequence never swallows a key.
void KeyDecoder::abandon(std::uint8_t byte) {
    state_ = State::Ground;
    ground(byte);
}

void KeyDecoder::resolvePending() {
    const bool bare = !alt_ && params_.length == 0;
    switch (state_) {
        case State::Ground: break;
        case State::Escape: emit(ord(ascii::kEscape)); break;
        case State::EscapeEscape: emit(altKey(ascii::kEscape)); break;
        case State::Csi:
            if (bare) emit(altKey('['));
            break;
        case State::Ss3:
            if (bare) emit(altKey('O'));
            break;
        case State::LinuxFunction: break;
        case State::MouseReport: break;
        case State::Utf8: emitCharacter(kInvalidCharacter); break;
    }
    state_ = State::Ground;
    alt_ = false;
}

void KeyDecoder::emit(std::optional<Key> key) {
    if (key) keys_.push_back(*key);
}

std::optional<TerminalReply> KeyDecoder::takeReply() {
    if (replies_.empty()) return std::nullopt;
    const TerminalReply reply = replies_.front();
    replies_.pop_front();
    return reply;
}

}  // namespace quadrelo
