/*
 * Checks that KeyDecoder turns terminal bytes into the codes READKEY hands out, and that it tells
 * a terminal's answers apart from keys. Each test builds its own decoder and drives it in one
 * order: feed bytes with their arrival time in milliseconds, call expire at a later time while
 * something is still pending, then drain keys through hasKey and next, and answers through
 * takeReply. The first table covers legacy escape sequences, UTF-8, mouse reports and broken
 * input. Key reports are only read as such after the decoder has seen the keyboard query's answer,
 * so the report table feeds that answer first. The timing tests pin down when a lone Escape
 * resolves, counted from the last byte.
 */
#include "keys/key_decoder.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace quadrelo {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// The codes READKEY hands out, in order: an extended key reads as 0, then its code.
std::vector<int> drain(KeyDecoder& decoder) {
    std::vector<int> codes;
    // Stops as soon as hasKey is false, so a key still waiting on its deadline is not taken; the
    // caller must expire first to get it, as the lone Escape test shows at 1024.
    while (decoder.hasKey()) {
        const Key key = decoder.next();
        if (key.extended) codes.push_back(0);
        codes.push_back(key.code);
    }
    return codes;
}

// One read from the terminal: its bytes and the millisecond they arrived at, from which the
// decoder counts its deadlines.
struct Chunk {
    std::string bytes;
    std::int64_t atMs;
};

struct Case {
    // Becomes the test's name through the name generator below, so it must be unique and made only
    // of letters, digits and underscores, as gtest requires of parameter names.
    const char* name;
    std::vector<Chunk> chunks;  // each read as it arrives from the terminal
    std::vector<int> codes;     // after everything pending has timed out
};

// Escape alone as a string, so a chunk can carry nothing but the Escape and the timing tests can
// feed it by itself.
const char* const kEsc = "\x1b";

std::vector<Case> cases() {
    // A hex escape in a literal takes every hex digit after it, which is why "\x1b" "A" is split
    // into two literals: written as "\x1bA" it would be a single byte. NUL bytes need the
    // std::string constructors with a length, since a C string ends at its first NUL;
    // MousePositionBeyondOneByte passes 7 for that reason.
    return {
        // Ordinary characters and control keys
        {"Letters", {{"aZ~", 0}}, {'a', 'Z', '~'}},
        {"DelIsBackspace", {{"\x7f", 0}}, {8}},
        {"CtrlHIsBackspace", {{"\x08", 0}}, {8}},
        {"CrIsEnter", {{"\r", 0}}, {13}},
        {"LfStaysLf", {{"\n", 0}}, {10}},
        {"Tab", {{"\t", 0}}, {9}},
        {"CtrlLetters", {{"\x13\x19\x1a\x01", 0}}, {19, 25, 26, 1}},
        {"NulIsCtrl2NotAnOrdinaryZero", {{std::string(1, '\0'), 0}}, {0, 3}},

        // Function keys in all their encodings
        {"F1Ss3", {{"\x1bOP", 0}}, {0, 59}},
        {"F4Ss3", {{"\x1bOS", 0}}, {0, 62}},
        {"F1Vt220", {{"\x1b[11~", 0}}, {0, 59}},
        {"F4Vt220", {{"\x1b[14~", 0}}, {0, 62}},
        {"F1LinuxConsole", {{"\x1b[[A", 0}}, {0, 59}},
        {"F5LinuxConsole", {{"\x1b[[E", 0}}, {0, 63}},
        {"F5", {{"\x1b[15~", 0}}, {0, 63}},
        {"F6AfterGap", {{"\x1b[17~", 0}}, {0, 64}},
        {"F10", {{"\x1b[21~", 0}}, {0, 68}},
        {"F11AfterGap", {{"\x1b[23~", 0}}, {0, 133}},
        {"F12", {{"\x1b[24~", 0}}, {0, 134}},
        {"GapsAreNoKeys", {{"\x1b[16~\x1b[22~", 0}}, {}},
        {"CtrlF1", {{"\x1b[1;5P", 0}}, {0, 94}},
        {"CtrlF4", {{"\x1b[1;5S", 0}}, {0, 97}},
        {"ShiftF5", {{"\x1b[15;2~", 0}}, {0, 88}},
        {"CtrlF10", {{"\x1b[21;5~", 0}}, {0, 103}},
        {"AltF1", {{"\x1b[1;3P", 0}}, {0, 104}},
        {"AltF1ByEscPrefix", {{"\x1b\x1bOP", 0}}, {0, 104}},
        {"ShiftF11", {{"\x1b[23;2~", 0}}, {0, 135}},
        {"AltF12", {{"\x1b[24;3~", 0}}, {0, 140}},
        {"CtrlShiftF1IsCtrlF1", {{"\x1b[1;6P", 0}}, {0, 94}},
        {"AltCtrlF1IsAltF1", {{"\x1b[1;7P", 0}}, {0, 104}},
        {"MetaCountsAsAlt", {{"\x1b[1;9P", 0}}, {0, 104}},
        {"CtrlF1OldSs3Form", {{"\x1bO5P", 0}}, {0, 94}},

        // Cursor block
        {"Arrows", {{"\x1b[A\x1b[B\x1b[C\x1b[D", 0}}, {0, 72, 0, 80, 0, 77, 0, 75}},
        {"ArrowsApplicationMode", {{"\x1bOA\x1bOD", 0}}, {0, 72, 0, 75}},
        {"ShiftUpIsUp", {{"\x1b[1;2A", 0}}, {0, 72}},
        {"CtrlArrows", {{"\x1b[1;5D\x1b[1;5C\x1b[1;5A\x1b[1;5B", 0}}, {0, 115, 0, 116, 0, 141, 0, 145}},
        {"HomeEncodings", {{"\x1b[H\x1bOH\x1b[1~\x1b[7~", 0}}, {0, 71, 0, 71, 0, 71, 0, 71}},
        {"EndEncodings", {{"\x1b[F\x1bOF\x1b[4~\x1b[8~", 0}}, {0, 79, 0, 79, 0, 79, 0, 79}},
        {"CtrlHomeEnd", {{"\x1b[1;5H\x1b[1;5F", 0}}, {0, 119, 0, 117}},
        {"InsertDeletePages", {{"\x1b[2~\x1b[3~\x1b[5~\x1b[6~", 0}}, {0, 82, 0, 83, 0, 73, 0, 81}},
        {"CtrlInsertDeletePages", {{"\x1b[2;5~\x1b[3;5~\x1b[5;5~\x1b[6;5~", 0}},
         {0, 146, 0, 147, 0, 132, 0, 118}},
        {"KeypadMiddle", {{"\x1b[E\x1bOE\x1b[G", 0}}, {0, 76, 0, 76, 0, 76}},
        {"CtrlKeypadMiddle", {{"\x1b[1;5E", 0}}, {0, 143}},
        {"AltCursorKeysGiveNothing", {{"\x1b[1;3D\x1b[1;3H\x1b[2;3~\x1b[6;3~\x1b[1;3E", 0}}, {}},
        {"AltLeftByEscPrefixGivesNothing", {{"\x1b\x1b[D", 0}}, {}},
        {"AltDelete", {{"\x1b[3;3~", 0}}, {0, 163}},
        {"ApplicationKeypad", {{"\x1bOM\x1bOo\x1bOq\x1bOj", 0}}, {13, 0, 53, '1', '*'}},
        {"RxvtShiftAndCtrlKeys", {{"\x1b[3$\x1b[5^\x1bOd", 0}}, {0, 83, 0, 132, 0, 115}},

        // Tab and Enter with modifiers
        {"ShiftTab", {{"\x1b[Z", 0}}, {0, 15}},
        {"CtrlTabModifyOtherKeys", {{"\x1b[27;5;9~", 0}}, {0, 148}},
        {"CtrlTabCsiU", {{"\x1b[9;5u", 0}}, {0, 148}},
        {"CtrlEnterReported", {{"\x1b[27;5;13~", 0}}, {10}},
        {"EnterAndTabCsiU", {{"\x1b[13;5u\x1b[13;3u\x1b[9;2u\x1b[9u", 0}}, {10, 0, 166, 0, 15, 9}},

        // Backspace and Escape reported by code, either form, either Backspace byte
        {"BackspaceReported", {{"\x1b[27;5;127~\x1b[127;5u\x1b[8;2u\x1b[127u", 0}}, {8, 8, 8, 8}},
        {"AltBackspaceReported", {{"\x1b[127;3u\x1b[27;3;8~", 0}}, {0, 14, 0, 14}},
        {"EscapeReported", {{"\x1b[27u\x1b[27;5u\x1b[27;2;27~", 0}}, {27, 27, 27}},
        {"AltEscapeReported", {{"\x1b[27;3u\x1b[27;3;27~", 0}}, {0, 1, 0, 1}},
        {"OtherReportedCodesGiveNothing", {{"\x1b[97;5u\x1b[27;5;97~", 0}}, {}},

        // Mouse reports left on by another program are dropped whole
        {"MouseClick", {{"\x1b[M !!\x1b[M#!!a", 0}}, {'a'}},
        {"MouseRawBytesPastAscii", {{"\x1b[M \xff\xe0" "a", 0}}, {'a'}},
        {"MouseUtf8Mode", {{"\x1b[M \xc3\x80\xc2\xa0" "a", 0}}, {'a'}},
        {"MouseRawLeadByteBeforeAscii", {{"\x1b[M \xc3!a", 0}}, {'a'}},
        {"MouseRawLeadByteLast", {{"\x1b[M !\xc3" "a", 0}}, {'a'}},
        {"MouseRawLeadByteLastThenEscape", {{"\x1b[M !\xc3\x1b[A", 0}}, {0, 72}},
        {"MousePositionBeyondOneByte", {{std::string("\x1b[M \0!a", 7), 0}}, {'a'}},
        {"MouseReportCutShort", {{"\x1b[M !", 0}, {"a", 30}}, {'a'}},
        {"MouseReportCutByControlByte", {{"\x1b[M \r", 0}}, {13}},
        {"MouseReportInPieces", {{"\x1b[M", 0}, {" ", 10}, {"!!", 20}, {"a", 30}}, {'a'}},
        {"MouseUrxvt", {{"\x1b[32;10;5M\x1b[35;200;60M" "a", 0}}, {'a'}},
        {"MouseSgr", {{"\x1b[<0;10;5M\x1b[<0;10;5m" "a", 0}}, {'a'}},

        // Alt + character: ESC followed at once by the character
        {"AltLetterEitherCase", {{"\x1bx\x1bX\x1bq\x1bm", 0}}, {0, 45, 0, 45, 0, 16, 0, 50}},
        {"AltShiftedLetterEachRow", {{"\x1bQ\x1bP\x1b" "A\x1bL\x1bZ\x1bM", 0}},
         {0, 16, 0, 25, 0, 30, 0, 38, 0, 44, 0, 50}},
        {"AltMainRow", {{"\x1b" "1\x1b" "9\x1b" "0\x1b-\x1b=", 0}}, {0, 120, 0, 128, 0, 129, 0, 130, 0, 131}},
        {"AltShiftedSymbolIsItsKey", {{"\x1b!\x1b+\x1b{\x1b?", 0}}, {0, 120, 0, 131, 0, 26, 0, 53}},
        {"AltPunctuation", {{"\x1b]\x1b;\x1b'\x1b`\x1b\\\x1b,\x1b.\x1b/", 0}},
         {0, 27, 0, 39, 0, 40, 0, 41, 0, 43, 0, 51, 0, 52, 0, 53}},
        {"AltBackspaceAndEnter", {{"\x1b\x7f\x1b\x08\x1b\r", 0}}, {0, 14, 0, 14, 0, 166}},
        {"AltCtrlLetterIsAltLetter", {{"\x1b\x01", 0}}, {0, 30}},
        {"AltEscape", {{"\x1b\x1b", 0}}, {0, 1}},
        {"AltEscapeThenAKeyAtOnce", {{"\x1b\x1b" "a", 0}}, {0, 1, 'a'}},
        {"AltWithoutCodeIsDropped", {{"\x1b \x1b\t\x1b\xc3\xa9" "a", 0}}, {'a'}},
        {"AltBracketAlone", {{"\x1b[", 0}}, {0, 26}},
        {"AltOAlone", {{"\x1bO", 0}}, {0, 24}},

        // Unknown, malformed and broken sequences are dropped whole
        {"UnknownTildeKey", {{"\x1b[99~a", 0}}, {'a'}},
        {"PrivateReport", {{"\x1b[?1;2cb", 0}}, {'b'}},
        // kitty with the keyboard protocol off still reports Alt with a keypad
        // digit: like every Alt+keypad digit on a terminal, it collects a
        // number that no Alt release ends.
        {"KittyAltKeypadDigitWithoutProtocol", {{"\x1b[57405;3u\x1b[57404;3u", 0}}, {}},
        {"KeyReportFormsWithoutProtocol", {{"\x1b[97;5u\x1b[1;129P\x1b[9;1:3u", 0}}, {}},
        {"UnknownSs3", {{"\x1bOzc", 0}}, {'c'}},
        {"UnknownModifier", {{"\x1b[1;99Ad", 0}}, {'d'}},
        {"SequenceAtTheLengthLimit", {{"\x1b[" + std::string(KeyDecoder::kMaxSequenceLength - 1, '0') + "1~", 0}},
         {0, 71}},
        {"SequenceOneByteTooLong", {{"\x1b[" + std::string(KeyDecoder::kMaxSequenceLength, '0') + "1~a", 0}},
         {'a'}},
        {"EndlessParameters", {{"\x1b[" + std::string(5000, '1') + "~e", 0}}, {'e'}},
        {"ControlByteEndsBrokenSequence", {{"\x1b[1;\r", 0}}, {13}},
        {"EscRestartsBrokenSequence", {{"\x1b[1\x1b[A", 0}}, {0, 72}},
        {"UnfinishedSequenceDropped", {{"\x1b[1;5", 0}}, {}},

        // Pieces of one sequence arriving in separate reads
        {"SplitCsi", {{kEsc, 0}, {"[", 10}, {"1;", 30}, {"5", 50}, {"D", 74}}, {0, 115}},
        {"SplitAltKey", {{kEsc, 100}, {"x", 124}}, {0, 45}},
        {"SplitUtf8", {{"\xe2", 0}, {"\x82", 20}, {"\xac", 40}}, {'?'}},

        // UTF-8
        {"Latin1Character", {{"\xc3\xa9", 0}}, {233}},
        {"BeyondLatin1", {{"\xe2\x82\xac", 0}}, {'?'}},
        {"FourByteCharacter", {{"\xf0\x9f\x98\x80", 0}}, {'?'}},
        {"StrayContinuationByte", {{"\x80" "a", 0}}, {'?', 'a'}},
        {"TruncatedCharacter", {{"\xc3" "a", 0}}, {'?', 'a'}},
        {"TruncatedByTimeout", {{"\xe2\x82", 0}}, {'?'}},
        {"OverlongForm", {{"\xc0\xaf", 0}}, {'?', '?'}},
        {"Surrogate", {{"\xed\xa0\x80", 0}}, {'?', '?', '?'}},
    };
}

// Runs DecodesBytesIntoReadKeyCodes once for each Case from cases().
class KeyDecoderTable : public ::testing::TestWithParam<Case> {};

TEST_P(KeyDecoderTable, DecodesBytesIntoReadKeyCodes) {
    KeyDecoder decoder;
    // Each chunk arrives at its own time; in SplitCsi the gaps are 10, 20, 20 and 24 ms, each
    // short of the 25 ms after the last byte that the timing tests expect, so the five pieces
    // still read as one Ctrl+Left (0, 115).
    for (const Chunk& chunk : GetParam().chunks) decoder.feed(chunk.bytes, chunk.atMs);
    // Expiring at the last chunk's time plus the escape timeout resolves whatever is still
    // pending, such as a lone Escape or a cut sequence; back() needs every case to hold at least
    // one chunk.
    decoder.expire(GetParam().chunks.back().atMs + KeyDecoder::kEscapeTimeoutMs);
    EXPECT_THAT(drain(decoder), ElementsAreArray(GetParam().codes));
    // No deadline left means no bytes are held over after the expiry: an unfinished sequence such
    // as UnfinishedSequenceDropped must be dropped, not kept.
    EXPECT_EQ(decoder.deadline(), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyDecoderTable, ::testing::ValuesIn(cases()),
                         [](const auto& test) { return std::string(test.param.name); });

// Every function key alone and with each modifier, in the forms an xterm
// sends: alone, F1..F4 as SS3 and their letter and F5..F12 as CSI, their
// number (16 and 22 are gaps) and "~"; modified, the modifier parameter after
// the number, which is 1 for the lettered keys.
TEST(KeyDecoderFunctionKeys, EachKeyAloneAndWithShiftCtrlAndAltGivesItsCode) {
    struct Modifier {
        const char* name;
        // The xterm modifier parameter, 1 plus Shift 1, Alt 2 and Ctrl 4: so 2 is Shift, 5 Ctrl
        // and 3 Alt, and the table's CtrlShiftF1 case with 6 expects plain Ctrl F1.
        char parameter;
    };
    // This order must match the order of codes after their first entry, since pressed[i] is
    // checked against codes[i].
    const Modifier modifiers[] = {{"Shift", '2'}, {"Ctrl", '5'}, {"Alt", '3'}};
    struct FunctionKey {
        const char* name;
        std::string alone;
        std::string number;  // before the modifier parameter
        char final;
        std::array<int, 4> codes;  // alone, then with Shift, Ctrl and Alt
    };
    // clang-format off
    const FunctionKey keys[] = {
        {"F1",  "\x1bOP",   "1",  'P', { 59,  84,  94, 104}},
        {"F2",  "\x1bOQ",   "1",  'Q', { 60,  85,  95, 105}},
        {"F3",  "\x1bOR",   "1",  'R', { 61,  86,  96, 106}},
        {"F4",  "\x1bOS",   "1",  'S', { 62,  87,  97, 107}},
        {"F5",  "\x1b[15~", "15", '~', { 63,  88,  98, 108}},
        {"F6",  "\x1b[17~", "17", '~', { 64,  89,  99, 109}},
        {"F7",  "\x1b[18~", "18", '~', { 65,  90, 100, 110}},
        {"F8",  "\x1b[19~", "19", '~', { 66,  91, 101, 111}},
        {"F9",  "\x1b[20~", "20", '~', { 67,  92, 102, 112}},
        {"F10", "\x1b[21~", "21", '~', { 68,  93, 103, 113}},
        {"F11", "\x1b[23~", "23", '~', {133, 135, 137, 139}},
        {"F12", "\x1b[24~", "24", '~', {134, 136, 138, 140}},
    };
    // clang-format on
    for (const FunctionKey& key : keys) {
        // Index 0 is the key alone; the loop then appends Shift, Ctrl and Alt, so F5 with Ctrl
        // becomes "\x1b[15;5~" at index 2 and must give 98.
        std::vector<std::pair<std::string, std::string>> pressed = {{key.name, key.alone}};
        for (const Modifier& m : modifiers) {
            pressed.emplace_back(std::string(m.name) + "+" + key.name,
                                 "\x1b[" + key.number + ";" + m.parameter + key.final);
        }
        for (std::size_t i = 0; i < pressed.size(); ++i) {
            const auto& [name, bytes] = pressed[i];
            // A fresh decoder per press keeps one press from joining the next; no expire is
            // called, so every complete sequence must give its key as soon as it is fed.
            KeyDecoder decoder;
            decoder.feed(bytes, 0);
            EXPECT_THAT(drain(decoder), ElementsAre(0, key.codes[i])) << name;
        }
    }
}

// Escape is told from the start of a sequence only by time.
TEST(KeyDecoderTiming, LoneEscapeResolvesAtTheTimeoutToTheMillisecond) {
    // Escape fed at 1000 gets a deadline of 1025; at 1024 nothing is decided yet, and at exactly
    // 1025 the byte resolves to Escape (27) and the deadline is cleared.
    KeyDecoder decoder;
    decoder.feed(kEsc, 1000);
    EXPECT_EQ(decoder.deadline(), 1025);
    decoder.expire(1024);
    EXPECT_FALSE(decoder.hasKey());
    EXPECT_EQ(decoder.deadline(), 1025);
    decoder.expire(1025);
    EXPECT_THAT(drain(decoder), ElementsAre(27));
    EXPECT_EQ(decoder.deadline(), std::nullopt);
}

TEST(KeyDecoderTiming, ByteAtTheDeadlineFollowsEscapeInsteadOfAltering) {
    // An x at 1024 comes before the deadline and joins the Escape into Alt+x (0, 45); at 1025 it
    // comes on the deadline, so the Escape resolves to itself first and the x stays an ordinary
    // key.
    KeyDecoder before;
    before.feed(kEsc, 1000);
    before.feed("x", 1024);
    EXPECT_THAT(drain(before), ElementsAre(0, 45));

    KeyDecoder late;  // the caller never called expire(); feeding resolves first
    late.feed(kEsc, 1000);
    late.feed("x", 1025);
    EXPECT_THAT(drain(late), ElementsAre(27, 'x'));
}

TEST(KeyDecoderTiming, DeadlineRunsFromTheLastByte) {
    // The deadline is counted from the newest byte: pieces fed at 0 and 20 give 45, not 25.
    // Expiring at 44 leaves the sequence open, so the C fed at 44 completes Ctrl+Right (0, 116).
    KeyDecoder decoder;
    decoder.feed("\x1b[", 0);
    decoder.feed("1;5", 20);
    EXPECT_EQ(decoder.deadline(), 45);
    decoder.expire(44);
    decoder.feed("C", 44);
    EXPECT_THAT(drain(decoder), ElementsAre(0, 116));
    EXPECT_EQ(decoder.deadline(), std::nullopt);
}

TEST(KeyDecoderTiming, NothingPendingMeansNoDeadline) {
    // A complete sequence and a complete two-byte UTF-8 character leave nothing pending, so there
    // is no time to wait for.
    KeyDecoder decoder;
    EXPECT_EQ(decoder.deadline(), std::nullopt);
    decoder.feed("\x1b[A\xc3\xa9", 0);
    EXPECT_EQ(decoder.deadline(), std::nullopt);
}

TEST(KeyDecoderTiming, DeadlineSaturatesAtTheEndOfTime) {
    // The byte arrives 3 ms before the largest int64, where adding the timeout would overflow,
    // which is undefined for signed integers; the deadline must clamp to the largest value, and
    // expire at that value must still resolve the Escape.
    constexpr std::int64_t kLatest = std::numeric_limits<std::int64_t>::max();
    KeyDecoder decoder;
    decoder.feed(kEsc, kLatest - 3);
    EXPECT_EQ(decoder.deadline(), kLatest);
    decoder.expire(kLatest);
    EXPECT_THAT(drain(decoder), ElementsAre(27));
}

// Bytes kitty 0.26.5 sends once the program has pushed the keyboard
// protocol's flags 31, as measured (Num Lock on unless the name says off).
struct ReportCase {
    const char* name;
    std::string bytes;
    std::vector<int> codes;
    // gtest prints a parameter through a PrintTo it finds for the type, so failure output names
    // the case instead of dumping its bytes.
    friend void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }
};

// In these reports the parameter after the key number is 1 plus the modifier bits, with 128 for
// Num Lock: 129 is Num Lock alone, 131 adds Alt (2), 133 Ctrl (4). A ":3" after it marks a release
// and ":2" a repeat, as RepeatCountsAsAPress shows: the repeat gives a second 'a', the release
// nothing. Alt over keypad digits collects a number that comes out only when Alt goes up, modulo
// 256, so 257 gives 1.
std::vector<ReportCase> reportCases() {
    return {
        // Alt held over keypad digits types a character by its number
        {"AltLeftKeypad65",
         "\x1b[57443;129u\x1b[57405;131u\x1b[57405;131:3u\x1b[57404;131u\x1b[57404;131:3u\x1b[57443;131:3u",
         {65}},
        {"AltRightKeypad65",
         "\x1b[57449;129u\x1b[57405;131u\x1b[57405;131:3u\x1b[57404;131u\x1b[57404;131:3u\x1b[57449;131:3u",
         {65}},
        {"AltKeypad65NumLockOff", "\x1b[57443u\x1b[57418;3u\x1b[57418;3:3u\x1b[1;3E\x1b[1;3:3E\x1b[57443;3:3u", {65}},
        {"AltKeypad257WrapsTo1", "\x1b[57443;129u\x1b[57401;131u\x1b[57404;131u\x1b[57406;131u\x1b[57443;131:3u", {1}},
        {"AltKeypad0GivesNothing", "\x1b[57443;129u\x1b[57399;131u\x1b[57399;131:3u\x1b[57443;131:3u", {}},
        {"AltCursorBlockLeftIsTheDigit4", "\x1b[57443;129u\x1b[1;131D\x1b[1;131:3D\x1b[57443;131:3u", {4}},
        {"NothingBeforeAltGoesUp", "\x1b[57443;129u\x1b[57405;131u\x1b[57405;131:3u", {}},
        {"KeypadDigitsAlone",
         "\x1b[57405;129;54u\x1b[57404;129;53u\x1b[57406;129;55u\x1b[57405;129:3u",
         {'6', '5', '7'}},
        {"KeypadAloneNumLockOff", "\x1b[57418u\x1b[E\x1b[57423u\x1b[57418;1:3u\x1b[1;1:3E", {0, 77, 0, 76, 0, 71}},

        // Left Alt makes a key extended; right Alt does not
        {"AltLeft1", "\x1b[57443;129u\x1b[49;131u\x1b[49;131:3u\x1b[57443;131:3u", {0, 120}},
        {"AltRight1", "\x1b[57449;129u\x1b[49;131u\x1b[49;131:3u\x1b[57449;131:3u", {'1'}},
        {"One", "\x1b[49;129;49u", {'1'}},
        {"OneNumLockOff", "\x1b[49;;49u", {'1'}},
        {"AltBitWithoutAnAltKeySeenIsLeftAlt", "\x1b[49;131u", {0, 120}},
        {"AltReleaseLostToAnotherWindow", "\x1b[57449;129u\x1b[97;129;97u\x1b[49;131u", {'a', 0, 120}},
        {"AltLeftShiftedLetter", "\x1b[57443;129u\x1b[113:81;132u\x1b[57443;132:3u", {0, 16}},

        // Keypad "/" and Enter
        {"KeypadSlash", "\x1b[57410;129;47u", {0, 53}},
        {"CtrlKeypadSlash", "\x1b[57442;129u\x1b[57410;133u\x1b[57410;133:3u\x1b[57442;133:3u", {0, 149}},
        {"AltKeypadSlash", "\x1b[57443;129u\x1b[57410;131u\x1b[57410;131:3u\x1b[57443;131:3u", {0, 164}},
        {"KeypadEnterAndReturn", "\x1b[57414;129u\x1b[13;129u", {13, 13}},
        {"CtrlKeypadEnter", "\x1b[57414;133u", {10}},
        {"CtrlReturn", "\x1b[13;133u\x1b[13;133:3u", {10}},

        // Modifiers alone, function and cursor keys, Tab
        {"ShiftAlone", "\x1b[57441;129u\x1b[57441;130:3u", {}},
        {"AltAlone", "\x1b[57443;129u\x1b[57443;131:3u\x1b[57449;129u\x1b[57449;131:3u", {}},
        {"F1", "\x1b[1;129P\x1b[1;129:3P", {0, 59}},
        {"F1NumLockOff", "\x1b[P", {0, 59}},
        {"CtrlLeft", "\x1b[1;133D\x1b[1;133:3D", {0, 115}},
        {"ShiftTab", "\x1b[9;130u\x1b[9;130:3u", {0, 15}},

        // Beyond the measured rows
        {"RepeatCountsAsAPress", "\x1b[97;129;97u\x1b[97;129:2;97u\x1b[97;129:3u", {'a', 'a'}},
        {"CtrlLettersForTheLineEditor", "\x1b[121;133u\x1b[115;5u\x1b[122;133u", {25, 19, 26}},
        {"ShiftedLetterAndCapsLock", "\x1b[97:65;130;65u\x1b[97;193;65u", {'A', 'A'}},
        {"EscapeAndBackspace", "\x1b[27;129u\x1b[127;129u\x1b[127;133u", {27, 8, 8}},
        {"AltEscapeAndBackspace", "\x1b[27;131u\x1b[127;131u", {0, 1, 0, 14}},
        {"KeysNoPcKeyboardHas", "\x1b[57444;129u\x1b[57376;129u\x1b[57415;129;61u", {}},
        {"OtherLayoutByItsBaseKey", "\x1b[1092::97;133u", {1}},
        {"CharacterPastLatin1", "\x1b[8364;129;8364u", {'?'}},
        {"PastedTextStaysBytes", "12\r", {'1', '2', 13}},
        {"AnotherAnswerIsNoKey", "\x1b[?31u\x1b[?62;cx", {'x'}},
    };
}

// The handshake's answer from kitty: the protocol's flags, then the device
// attributes every terminal sends.
const std::string kKittyAnswer = "\x1b[?0u\x1b[?62;c";

class KeyReportTable : public ::testing::TestWithParam<ReportCase> {};

TEST_P(KeyReportTable, DecodesKeyReportsOnceTheTerminalAnswers) {
    KeyDecoder decoder;
    // The kitty answer goes first, at time 0: without it the decoder takes the same reports as
    // legacy forms and drops them, as KeyReportsOnlyAfterTheKeyboardAnswer checks.
    decoder.feed(kKittyAnswer, 0);
    decoder.feed(GetParam().bytes, 1);
    // Expiring a full escape timeout after the reports resolves anything still pending at the end,
    // so only the decoded keys are compared.
    decoder.expire(1 + KeyDecoder::kEscapeTimeoutMs);
    EXPECT_THAT(drain(decoder), ElementsAreArray(GetParam().codes));
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyReportTable, ::testing::ValuesIn(reportCases()),
                         [](const auto& test) { return std::string(test.param.name); });

// Takes every queued answer in arrival order, until takeReply comes back empty.
std::vector<TerminalReply> takeReplies(KeyDecoder& decoder) {
    std::vector<TerminalReply> replies;
    while (const auto reply = decoder.takeReply()) replies.push_back(*reply);
    return replies;
}

// Device attributes carry no value here; every answer in the handshake test ends with one, so each
// expected list ends with this constant.
constexpr TerminalReply kDeviceAttributes{TerminalReply::Kind::DeviceAttributes, 0};

// Keys typed ahead of the answer come before it, in legacy bytes; none is
// lost and neither part of the answer is read as a key.
TEST(KeyDecoderReplies, EachTerminalsAnswerToTheHandshake) {
    struct Answer {
        const char* terminal;
        std::string bytes;
        std::vector<TerminalReply> replies;
    };
    const Answer answers[] = {
        {"kitty", kKittyAnswer, {{TerminalReply::Kind::KeyboardFlags, 0}, kDeviceAttributes}},
        {"xterm", "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c", {kDeviceAttributes}},
        {"tmux", "\x1b[?1;2c", {kDeviceAttributes}},
        {"alacritty", "\x1b[?6c", {kDeviceAttributes}},
    };
    // Keys go in at 0, the answer at 1 and more keys at 2; the drained keys must keep that order
    // with none of the answer's bytes among them, and the answer must show up only through
    // takeReply.
    for (const Answer& answer : answers) {
        KeyDecoder decoder;
        decoder.feed("a\x1b[A", 0);
        decoder.feed(answer.bytes, 1);
        decoder.feed("b\x1b[1;5D", 2);
        EXPECT_THAT(drain(decoder), ElementsAre('a', 0, 72, 'b', 0, 115)) << answer.terminal;
        EXPECT_THAT(takeReplies(decoder), ElementsAreArray(answer.replies)) << answer.terminal;
    }
}

// Over a slow link an answer may arrive in pieces further apart than a key's
// sequence ever is; its tail must still not be read as keys.
TEST(KeyDecoderReplies, AnAnswerSplitByASlowLinkIsStillOneAnswer) {
    // The first piece is still held through an expiry one millisecond before kReplyTimeoutMs, so
    // "2c" completes it into one device-attributes answer and no key.
    KeyDecoder decoder;
    decoder.feed("\x1b[?1;", 0);
    decoder.expire(KeyDecoder::kReplyTimeoutMs - 1);
    decoder.feed("2c", KeyDecoder::kReplyTimeoutMs - 1);
    EXPECT_FALSE(decoder.hasKey());
    EXPECT_THAT(takeReplies(decoder), ElementsAre(kDeviceAttributes));

    // A cut answer gets its deadline kReplyTimeoutMs after its last byte; expiring there drops it
    // without giving a key, and the x after it reads as an ordinary key.
    KeyDecoder cut;
    cut.feed("\x1b[?1", 0);
    EXPECT_EQ(cut.deadline(), KeyDecoder::kReplyTimeoutMs);
    cut.expire(KeyDecoder::kReplyTimeoutMs);
    cut.feed("x", KeyDecoder::kReplyTimeoutMs);
    EXPECT_THAT(drain(cut), ElementsAre('x'));
}

TEST(KeyDecoderReplies, FlagsAfterThePush) {
    // An answer after the flags push carries the flags, here 31, in the reply, and yields no key.
    KeyDecoder decoder;
    decoder.feed("\x1b[?31u", 0);
    EXPECT_THAT(takeReplies(decoder), ElementsAre(TerminalReply{TerminalReply::Kind::KeyboardFlags, 31}));
    EXPECT_FALSE(decoder.hasKey());
}

// Only a terminal that answered the keyboard query has its key reports read
// as such; the same bytes from any other stay legacy forms.
TEST(KeyDecoderReplies, KeyReportsOnlyAfterTheKeyboardAnswer) {
    // The same Ctrl+A report is dropped after a device-attributes answer alone, and gives 1 after
    // kitty's answer, which adds the keyboard flags.
    const std::string ctrlA = "\x1b[97;5u";
    KeyDecoder legacy;
    legacy.feed("\x1b[?1;2c" + ctrlA, 0);
    EXPECT_THAT(drain(legacy), IsEmpty());

    KeyDecoder reporting;
    reporting.feed(kKittyAnswer + ctrlA, 0);
    EXPECT_THAT(drain(reporting), ElementsAre(1));
}

}  // namespace
}  // namespace quadrelo
