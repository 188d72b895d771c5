#pragma once
// Turns the raw bytes an xterm-compatible terminal sends into the key codes
// READKEY hands to the program. Pure: it is fed bytes and the time, and tells
// the caller when it must be woken to resolve an incomplete sequence.
//
// Decisions where terminals leave room:
// - A lone ESC is Escape once kEscapeTimeoutMs pass without a further byte.
//   The timeout runs from the last byte received, so a sequence that arrives
//   in pieces decodes whole as long as no gap reaches the timeout. A byte fed
//   at or after the deadline first resolves what was pending.
// - A sequence that began "CSI ?" is a terminal's answer (no key sends one)
//   and waits kReplyTimeoutMs for its end instead: an answer split by a slow
//   link still decodes whole, and its tail is never read as keys ("c" would
//   pick a menu command).
// - "ESC [" and "ESC O" left alone are what Alt+"[" and Alt+"O" send, and
//   resolve to those keys (extended 26 and 24). Every other unfinished
//   sequence is dropped whole.
// - ESC before a key is Alt. Alt with a shifted symbol gives the code of its
//   key on a US keyboard (Alt+"!" as Alt+1, Alt+"{" as Alt+"["); Alt with a
//   Ctrl+letter gives Alt+letter (Alt wins over Ctrl); Alt+Tab, Alt+Space and
//   Alt with a character outside ASCII have no code and give nothing.
// - A terminal's Meta modifier counts as Alt.
// - NUL (Ctrl+Space, Ctrl+@) is extended 3, the code of Ctrl+2: an ordinary
//   0 would be read as the first half of an extended key.
// - Invalid UTF-8 gives "?" for each maximal invalid piece (as a replacement
//   character would stand in for it); a character cut short by the timeout
//   gives "?" too. Code points above 255 give "?".
// - A byte that cannot belong to the sequence in progress (a control byte,
//   ESC, a byte >= 0x80) ends it: the partial sequence is dropped and the byte
//   is decoded afresh, so a broken sequence never swallows a real key.
// - Unknown sequences are consumed up to their final byte and dropped; past
//   kMaxSequenceLength parameter bytes a sequence is dropped at its end
//   without storing more.
// - Also understood: rxvt's modifier finals ("CSI 2$", "CSI 11^", "CSI a",
//   "SS3 a"), old SS3 forms with parameters ("SS3 1;5P"), the application
//   keypad (SS3 j..y, SS3 M; keypad "/" is extended 53), and keys reported
//   as "CSI 27;m;k~" or "CSI k;m u" for Tab, Enter, Backspace (8 or 127) and
//   Escape. Ctrl+Backspace is Backspace, as the byte forms send it; Ctrl+Escape
//   and Shift+Escape are Escape.
// - Mouse reports are dropped whole, whatever mode another program left on:
//   "CSI M" with three payload characters (raw bytes, or UTF-8 in the UTF-8
//   mouse mode), "CSI b;x;y M" and "CSI < b;x;y M".
// - Every key is turned into codes by the key rules (key_event.hpp). A
//   terminal sends no releases, so each key press stands alone, as a press
//   with left Alt when ESC or the Alt modifier comes with it. Alt with a
//   keypad digit, or with the cursor key that matches one, collects a number
//   that no release ends, and gives nothing.
// - A terminal that answers the keyboard protocol's query ("CSI ? flags u")
//   is taken to report key events from then on, as the program asks it to
//   on that answer: its key reports ("CSI code;mods:event u" and the legacy
//   finals with an event) become raw key events for one set of key rules
//   that lives as long as the decoder, so Alt with keypad digits types a
//   character by its number, and left Alt is told from right Alt. Plain
//   bytes (pasted text) and ESC forms are still read as above. Until the
//   answer, every sequence keeps its legacy meaning.

#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>
#include <variant>

#include "keys/key_codes.hpp"
#include "keys/key_report.hpp"

namespace quadrelo {

// A terminal's answer to a query, which arrives among the keys and is never
// read as one: the keyboard protocol's flags (CSI ? flags u) or the primary
// device attributes (CSI ? ... c), which every terminal sends.
struct TerminalReply {
    enum class Kind { KeyboardFlags, DeviceAttributes };
    Kind kind = Kind::DeviceAttributes;
    int flags = 0;  // of a KeyboardFlags reply
    friend bool operator==(const TerminalReply&, const TerminalReply&) = default;
};

class KeyDecoder {
public:
    static constexpr std::int64_t kEscapeTimeoutMs = 25;
    static constexpr std::int64_t kReplyTimeoutMs = 1000;
    static constexpr int kMaxSequenceLength = 32;

    void feed(std::uint8_t byte, std::int64_t nowMs);
    void feed(std::string_view bytes, std::int64_t nowMs);
    // When an incomplete sequence (lone ESC, partial CSI or SS3, partial UTF-8
    // character) must be resolved if no more bytes come; nullopt if none is.
    std::optional<std::int64_t> deadline() const;
    // Resolves what is pending when nowMs >= deadline(); otherwise does nothing.
    void expire(std::int64_t nowMs);
    // A key decoded elsewhere (a console that reports raw key events) joins
    // the queue behind the keys already decoded.
    void push(Key key) { keys_.push_back(key); }
    bool hasKey() const;
    Key next();  // the oldest decoded key; asserts hasKey()
    // The oldest terminal reply decoded and not yet taken.
    std::optional<TerminalReply> takeReply();

    // Parameters of a CSI or SS3 sequence, parsed as they arrive.
    struct Params {
        static constexpr int kMaxValues = 3;
        static constexpr int kMaxSubValues = 3;  // "code:shifted:base"; more are read and not kept
        int values[kMaxValues][kMaxSubValues] = {};
        int count = 0;     // values started so far ("1;5" is two)
        int subIndex = 0;  // of the sub-value being read in the last value
        int length = 0;
        bool replyMarker = false;  // "?" first: a terminal's answer to a query
        bool subValues = false;    // ":" seen
        bool malformed = false;    // any other marker, an intermediate, too long

        void add(std::uint8_t byte);
        // No marker and no sub-values: what the legacy forms of keys carry.
        bool plain() const { return !malformed && !replyMarker && !subValues; }
        int value(int index, int absent) const { return subValue(index, 0, absent); }
        int subValue(int index, int sub, int absent) const;
    };

private:
    // What each state of the byte stream holds, and nothing more: a state's
    // data is made with it and goes with it. `alt`: an ESC came before the
    // sequence or character in progress.
    struct Ground {};
    struct Escape {};        // ESC
    struct EscapeEscape {};  // ESC ESC
    struct Csi {             // ESC [
        bool alt = false;
        Params params;
    };
    struct LinuxFunction {  // ESC [ [
        bool alt = false;
    };
    struct Ss3 {  // ESC O
        bool alt = false;
        Params params;
    };
    struct Utf8 {  // a character's lead byte and some of its continuation bytes
        bool alt = false;
        std::uint32_t codePoint = 0;
        int continuationBytes = 0;
        std::uint8_t continuationLow = 0x80;
        std::uint8_t continuationHigh = 0xBF;
    };
    struct MouseReport {  // ESC [ M
        int characters = 3;  // still to come
        bool lead = false;   // the last byte may begin a two-byte character
    };
    using State = std::variant<Ground, Escape, EscapeEscape, Csi, LinuxFunction, Ss3, Utf8, MouseReport>;

    void process(std::uint8_t byte);
    void ground(std::uint8_t byte);
    void afterEscape(std::uint8_t byte);
    void afterEscapeEscape(std::uint8_t byte);
    void inCsi(Csi& csi, std::uint8_t byte);
    void endCsi(const Csi& csi, std::uint8_t final);
    void inLinuxFunction(const LinuxFunction& function, std::uint8_t byte);
    void inSs3(Ss3& ss3, std::uint8_t byte);
    void inUtf8(Utf8& utf8, std::uint8_t byte);
    void inMouseReport(MouseReport& report, std::uint8_t byte);
    void startUtf8(std::uint8_t lead, bool alt);
    void abandon(std::uint8_t byte);
    void resolvePending();
    void emitCharacter(std::uint32_t codePoint, bool alt);
    void emit(std::optional<Key> key);

    State state_;
    std::int64_t lastByteMs_ = 0;
    std::deque<Key> keys_;
    std::deque<TerminalReply> replies_;
    bool keyEvents_ = false;  // the terminal reports key events with the keyboard protocol
    KeyReports reports_;
};

}  // namespace quadrelo
