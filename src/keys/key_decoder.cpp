#include "keys/key_decoder.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <limits>
#include <utility>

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
    return Modifiers{.shift = (bits & kXtermShift) != 0, .alt = (bits & kXtermAltOrMeta) != 0, .ctrl = (bits & kXtermCtrl) != 0};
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
constexpr PcKey cursorKey(std::uint8_t key) { return PcKey{.scanCode = key, .enhanced = true}; }

// The PC key each named key of a terminal stands for. Terminals send the
// keypad's middle key only as a cursor key (Num Lock off).
struct NamedKey {
    Named name;
    PcKey key;
};
constexpr auto kNamedKeys = std::to_array<NamedKey>({
    {Named::F1, functionKey(1)}, {Named::F2, functionKey(2)}, {Named::F3, functionKey(3)},
    {Named::F4, functionKey(4)}, {Named::F5, functionKey(5)}, {Named::F6, functionKey(6)},
    {Named::F7, functionKey(7)}, {Named::F8, functionKey(8)}, {Named::F9, functionKey(9)},
    {Named::F10, functionKey(10)}, {Named::F11, PcKey{scan::kF11}}, {Named::F12, PcKey{scan::kF12}},
    {Named::Home, cursorKey(scan::kHome)}, {Named::Up, cursorKey(scan::kUp)},
    {Named::PageUp, cursorKey(scan::kPageUp)}, {Named::Left, cursorKey(scan::kLeft)},
    {Named::Middle, PcKey{scan::kMiddle}}, {Named::Right, cursorKey(scan::kRight)},
    {Named::End, cursorKey(scan::kEnd)}, {Named::Down, cursorKey(scan::kDown)},
    {Named::PageDown, cursorKey(scan::kPageDown)}, {Named::Insert, cursorKey(scan::kInsert)},
    {Named::Delete, cursorKey(scan::kDelete)},
    {Named::Tab, PcKey{scan::kTab}}, {Named::Enter, PcKey{scan::kEnter}},
    {Named::Backspace, PcKey{scan::kBackspace}}, {Named::Escape, PcKey{scan::kEscape}},
    {Named::KeypadSlash, PcKey{.scanCode = scan::kSlash, .enhanced = true, .character = '/'}},
});

// The table is read by a key's place in the enum.
constexpr bool everyNamedKeyInItsPlace() {
    for (std::size_t i = 0; i < kNamedKeys.size(); ++i) {
        if (kNamedKeys[i].name != static_cast<Named>(i)) return false;
    }
    return kNamedKeys.size() == static_cast<std::size_t>(Named::KeypadSlash) + 1;
}
static_assert(everyNamedKeyInItsPlace(), "kNamedKeys lists every Named key once, in the enum's order");

const PcKey& pcKeyOf(Named key) { return kNamedKeys[static_cast<std::size_t>(key)].key; }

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
        case '$': return rxvtForm(p, Modifiers{.shift = true}, alt);
        case '^': return rxvtForm(p, Modifiers{.ctrl = true}, alt);
        case '@': return rxvtForm(p, Modifiers{.shift = true, .ctrl = true}, alt);
        case 'a':
        case 'b':
        case 'c':
        case 'd': return p.count == 0 ? resolve(rxvtArrow(final), Modifiers{.shift = true}, alt) : std::nullopt;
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
    return pressed(PcKey{key->scanCode}, Modifiers{.shift = key->shift, .alt = true, .ctrl = key->ctrl});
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
    if (std::holds_alternative<Ground>(state_)) return std::nullopt;
    const Csi* csi = std::get_if<Csi>(&state_);
    const bool reply = csi && csi->params.replyMarker;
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

// Each state reads the byte from a copy of its data, since the byte may
// move the decoder to another state.
void KeyDecoder::process(std::uint8_t byte) {
    struct Step {
        KeyDecoder& decoder;
        std::uint8_t byte;
        void operator()(Ground) const { decoder.ground(byte); }
        void operator()(Escape) const { decoder.afterEscape(byte); }
        void operator()(EscapeEscape) const { decoder.afterEscapeEscape(byte); }
        void operator()(Csi csi) const { decoder.inCsi(csi, byte); }
        void operator()(LinuxFunction function) const { decoder.inLinuxFunction(function, byte); }
        void operator()(Ss3 ss3) const { decoder.inSs3(ss3, byte); }
        void operator()(Utf8 utf8) const { decoder.inUtf8(utf8, byte); }
        void operator()(MouseReport report) const { decoder.inMouseReport(report, byte); }
    };
    std::visit(Step{*this, byte}, state_);
}

void KeyDecoder::ground(std::uint8_t byte) {
    if (byte == ascii::kEscape) {
        state_ = Escape{};
    } else if (byte >= 0x80) {
        startUtf8(byte, false);
    } else {
        state_ = Ground{};
        emit(ordinaryKey(byte));
    }
}

void KeyDecoder::afterEscape(std::uint8_t byte) {
    if (byte == ascii::kEscape) {
        state_ = EscapeEscape{};
    } else if (byte == '[') {
        state_ = Csi{};
    } else if (byte == 'O') {
        state_ = Ss3{};
    } else if (byte >= 0x80) {
        startUtf8(byte, true);  // Alt with a non-ASCII character: no code
    } else {
        state_ = Ground{};
        emit(altKey(byte));
    }
}

// ESC ESC is Alt+Escape, unless it begins a sequence sent with Alt held.
void KeyDecoder::afterEscapeEscape(std::uint8_t byte) {
    if (byte == '[') {
        state_ = Csi{.alt = true, .params = {}};
    } else if (byte == 'O') {
        state_ = Ss3{.alt = true, .params = {}};
    } else {
        emit(altKey(ascii::kEscape));
        ground(byte);
    }
}

void KeyDecoder::inCsi(Csi& csi, std::uint8_t byte) {
    const Params& p = csi.params;
    if (!isSequenceByte(byte)) {
        abandon(byte);
    } else if (byte == '[' && p.length == 0) {
        state_ = LinuxFunction{.alt = csi.alt};
    } else if (byte == '$' && p.count > 0 && p.plain()) {
        state_ = Ground{};  // rxvt ends Shift+tilde keys with "$"
        emit(csiKey(byte, p, csi.alt));
    } else if (byte == 'M' && p.length == 0) {
        state_ = MouseReport{};
    } else if (!isFinalByte(byte)) {
        csi.params.add(byte);
        state_ = csi;
    } else {
        endCsi(csi, byte);
    }
}

void KeyDecoder::endCsi(const Csi& csi, std::uint8_t final) {
    state_ = Ground{};
    if (const std::optional<TerminalReply> reply = terminalReply(final, csi.params)) {
        // The program asks for key events as soon as the terminal shows it
        // can report them.
        if (reply->kind == TerminalReply::Kind::KeyboardFlags) keyEvents_ = true;
        replies_.push_back(*reply);
    } else if (const std::optional<KeyReport> report = keyEvents_ ? keyReport(final, csi.params) : std::nullopt) {
        emit(reports_.read(*report));
    } else {
        emit(csiKey(final, csi.params, csi.alt));
    }
}

// "CSI M" is followed by the button, column and row of a mouse report, each a
// value plus 32 sent as one raw byte, or (in the UTF-8 mouse mode) as a
// two-byte character once it passes 95. A lead byte followed by a
// continuation byte is read as one character: in the raw form that pair is a
// click far right and low on a very large screen, and the report then waits
// for one byte more, which the timeout resolves before a real key arrives.
void KeyDecoder::inMouseReport(MouseReport& report, std::uint8_t byte) {
    const bool continuation = byte >= 0x80 && byte <= 0xBF;
    if (report.lead) {
        report.lead = false;
        if (continuation) {  // the character counted at its lead is whole
            if (report.characters == 0) state_ = Ground{};
            else state_ = report;
            return;
        }
        if (report.characters == 0) {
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
    --report.characters;
    report.lead = byte >= 0xC2 && byte <= 0xDF;
    if (report.characters == 0 && !report.lead) state_ = Ground{};
    else state_ = report;
}

// The Linux console's F1..F5: "CSI [A".."CSI [E".
void KeyDecoder::inLinuxFunction(const LinuxFunction& function, std::uint8_t byte) {
    if (!isSequenceByte(byte)) {
        abandon(byte);
        return;
    }
    state_ = Ground{};
    if (byte >= 'A' && byte <= 'E') emit(resolve(functionKeyNumber(byte - 'A' + 1), Modifiers{}, function.alt));
}

void KeyDecoder::inSs3(Ss3& ss3, std::uint8_t byte) {
    if (!isSequenceByte(byte)) {
        abandon(byte);
    } else if ((byte >= '0' && byte <= '9') || byte == ';') {
        ss3.params.add(byte);
        state_ = ss3;
    } else {
        state_ = Ground{};
        emit(ss3Key(byte, ss3.params, ss3.alt));
    }
}

void KeyDecoder::startUtf8(std::uint8_t lead, bool alt) {
    auto begin = [this, alt](int more, std::uint32_t bits, std::uint8_t low, std::uint8_t high) {
        state_ = Utf8{.alt = alt, .codePoint = bits, .continuationBytes = more, .continuationLow = low, .continuationHigh = high};
    };
    // The bounds on the first continuation byte exclude overlong forms,
    // surrogates and code points beyond U+10FFFF.
    if (lead < 0xC2 || lead > 0xF4) {
        state_ = Ground{};
        emitCharacter(kInvalidCharacter, alt);
    } else if (lead <= 0xDF) {
        begin(1, lead & 0x1Fu, 0x80, 0xBF);
    } else if (lead == 0xE0) {
        begin(2, lead & 0x0Fu, 0xA0, 0xBF);
    } else if (lead <= 0xEF) {
        begin(2, lead & 0x0Fu, 0x80, lead == 0xED ? 0x9F : 0xBF);
    } else if (lead == 0xF0) {
        begin(3, lead & 0x07u, 0x90, 0xBF);
    } else {
        begin(3, lead & 0x07u, 0x80, lead == 0xF4 ? 0x8F : 0xBF);
    }
}

void KeyDecoder::inUtf8(Utf8& utf8, std::uint8_t byte) {
    if (byte < utf8.continuationLow || byte > utf8.continuationHigh) {
        emitCharacter(kInvalidCharacter, utf8.alt);
        abandon(byte);
        return;
    }
    utf8.codePoint = (utf8.codePoint << 6) | (byte & 0x3Fu);
    utf8.continuationLow = 0x80;
    utf8.continuationHigh = 0xBF;
    if (--utf8.continuationBytes == 0) {
        state_ = Ground{};
        emitCharacter(utf8.codePoint, utf8.alt);
    } else {
        state_ = utf8;
    }
}

void KeyDecoder::emitCharacter(std::uint32_t codePoint, bool alt) {
    if (alt) return;  // Alt with a character outside ASCII has no code
    emit(ord(typedByte(codePoint)));
}

// The byte cannot belong to the sequence in progress: drop the sequence and
// decode the byte on its own, so a broken sequence never swallows a key.
void KeyDecoder::abandon(std::uint8_t byte) { ground(byte); }

// The sequence in progress has waited out its deadline: what it amounts to
// alone.
void KeyDecoder::resolvePending() {
    struct Alone {
        KeyDecoder& decoder;
        void operator()(Ground) const {}
        void operator()(Escape) const { decoder.emit(ord(ascii::kEscape)); }
        void operator()(EscapeEscape) const { decoder.emit(altKey(ascii::kEscape)); }
        void operator()(const Csi& csi) const {
            if (!csi.alt && csi.params.length == 0) decoder.emit(altKey('['));
        }
        void operator()(const Ss3& ss3) const {
            if (!ss3.alt && ss3.params.length == 0) decoder.emit(altKey('O'));
        }
        void operator()(LinuxFunction) const {}
        void operator()(MouseReport) const {}
        void operator()(const Utf8& utf8) const { decoder.emitCharacter(kInvalidCharacter, utf8.alt); }
    };
    const State pending = std::exchange(state_, Ground{});
    std::visit(Alone{*this}, pending);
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
