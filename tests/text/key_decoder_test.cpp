/*
 * Table-driven and timing tests for KeyDecoder. Each table case feeds timestamped byte chunks,
 * lets everything pending expire, and compares the drained codes with what READKEY would hand out.
 * The timing tests pin down how feed(), expire() and deadline() settle a lone Escape, a split
 * sequence and the largest representable time.
 */
#include "text/key_decoder.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace quadrelo {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// The codes READKEY hands out, in order: an extended key reads as 0, then its code.
std::vector<int> drain(KeyDecoder& decoder) {
    // Mirrors READKEY's two-step reads: an extended key gives 0 and then its code, and a plain key
    // gives only its code. An Up arrow therefore appears as 0, 72.
    std::vector<int> codes;
    while (decoder.hasKey()) {
        const Key key = decoder.next();
        if (key.extended) codes.push_back(0);
        codes.push_back(key.code);
    }
    return codes;
}

// One read from the terminal: its bytes and the millisecond they arrive. The decoder relies on the
// arrival time to tell a lone Escape from the start of a sequence.
struct Chunk {
    std::string bytes;
    std::int64_t atMs;
};

// An empty codes list means every byte in the case was dropped.
struct Case {
    const char* name;
    std::vector<Chunk> chunks;  // each read as it arrives from the terminal
    std::vector<int> codes;     // after everything pending has timed out
};

// A C string, so that a chunk can hold just one ESC byte.
const char* const kEsc = "\x1b";

// The groups cover several cases in turn. Plain and control bytes: DEL and Ctrl-H are both 8, and
// NUL reads as 0 then 3. Function and cursor keys appear in SS3, VT220, Linux-console, rxvt and
// modifier forms, followed by Tab, Enter, Backspace and Escape reported by code. Mouse reports
// leave no key, and Alt is written as an ESC prefix. Malformed sequences are dropped, split reads
// are rejoined, and in UTF-8 anything beyond Latin-1, or broken, reads as '?'.
std::vector<Case> cases() {
    // Adding one more '0' to the longest accepted Home sequence crosses kMaxSequenceLength, so the
    // whole sequence is dropped and only the 'a' after it survives. Split pieces stay together
    // when each arrives within 25 ms of the one before, as SplitCsi's gaps of at most 24 ms show.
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

// A value-parameterised fixture, so each Case runs as its own test.
class KeyDecoderTable : public ::testing::TestWithParam<Case> {};

TEST_P(KeyDecoderTable, DecodesBytesIntoReadKeyCodes) {
    KeyDecoder decoder;
    // The final expire(), at the last arrival plus the timeout, resolves anything still pending,
    // such as a lone ESC or a truncated character. An empty deadline() afterwards proves nothing
    // is left waiting.
    for (const Chunk& chunk : GetParam().chunks) decoder.feed(chunk.bytes, chunk.atMs);
    decoder.expire(GetParam().chunks.back().atMs + KeyDecoder::kEscapeTimeoutMs);
    EXPECT_THAT(drain(decoder), ElementsAreArray(GetParam().codes));
    EXPECT_EQ(decoder.deadline(), std::nullopt);
}

// Test names come from each Case's name, so those names must be unique and usable as identifiers.
INSTANTIATE_TEST_SUITE_P(Keys, KeyDecoderTable, ::testing::ValuesIn(cases()),
                         [](const auto& test) { return std::string(test.param.name); });

// Escape is told from the start of a sequence only by time.
TEST(KeyDecoderTiming, LoneEscapeResolvesAtTheTimeoutToTheMillisecond) {
    // The deadline is 25 ms after the ESC and is inclusive. expire(1024) leaves it pending with
    // the same deadline; expire(1025) releases it as 27.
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

// A byte arriving at 1024, one millisecond early, joins the ESC as Alt+x (0, 45). A byte arriving
// at 1025 finds the escape already resolved as 27 and is read on its own.
TEST(KeyDecoderTiming, ByteAtTheDeadlineFollowsEscapeInsteadOfAltering) {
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
    // Each byte pushes the deadline back: the piece at 20 gives 20 + 25 = 45. expire(44) leaves
    // the sequence open, so the 'C' at 44 completes it as 0, 116.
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
    KeyDecoder decoder;
    EXPECT_EQ(decoder.deadline(), std::nullopt);
    // Complete sequences and characters leave nothing pending, so even right after a feed there is
    // no deadline.
    decoder.feed("\x1b[A\xc3\xa9", 0);
    EXPECT_EQ(decoder.deadline(), std::nullopt);
}

// Adding the timeout to a time 3 ms below the int64 maximum would overflow, so the deadline stops
// at the maximum. Expiring there still yields the Escape.
TEST(KeyDecoderTiming, DeadlineSaturatesAtTheEndOfTime) {
    constexpr std::int64_t kLatest = std::numeric_limits<std::int64_t>::max();
    KeyDecoder decoder;
    decoder.feed(kEsc, kLatest - 3);
    EXPECT_EQ(decoder.deadline(), kLatest);
    decoder.expire(kLatest);
    EXPECT_THAT(drain(decoder), ElementsAre(27));
}

}  // namespace
}  // namespace quadrelo
