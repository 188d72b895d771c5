// What a start with given arguments and standard streams does.
#include "app/command_line.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <vector>

#include "console/exit_status.hpp"

namespace quadrelo {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Both standard streams are terminals, the ordinary interactive start, and the streams launchWith
// uses unless a case gives others.
constexpr StandardStreams kTerminals{.inputIsTerminal = true, .outputIsTerminal = true};

// Lets each test give the arguments as a braced list; the Launch that comes back carries
// runsProgram, status, output and error, and the tests read only those fields.
Launch launchWith(std::vector<std::string_view> arguments, StandardStreams streams = kTerminals) {
    return launch(arguments, streams);
}

TEST(CommandLine, NoArgumentsInATerminalRunsTheProgram) {
    EXPECT_TRUE(launchWith({}).runsProgram);
}

TEST(CommandLine, HelpPrintsTheUsageOnStandardOutput) {
    const Launch help = launchWith({"--help"});
    EXPECT_FALSE(help.runsProgram);
    EXPECT_EQ(help.status, exit_status::kFarewell);
    EXPECT_EQ(help.error, "");
    EXPECT_THAT(help.output, StartsWith("Usage: quadrelo [--help | --version]\n"));
    EXPECT_THAT(help.output, HasSubstr("man quadrelo"));
    EXPECT_THAT(help.output, HasSubstr("Ctrl+C"));
}

// Each status must open an indented line (a newline, two blanks, the number, a blank), so a digit
// inside another number or inside the prose cannot satisfy the check.
TEST(CommandLine, HelpListsEveryExitStatus) {
    const std::string usage = launchWith({"--help"}).output;
    for (int status : {exit_status::kFarewell, exit_status::kEndOfInput, exit_status::kUsage, exit_status::kNoScreen,
                       exit_status::kFault, exit_status::kFailure}) {
        EXPECT_THAT(usage, HasSubstr("\n  " + std::to_string(status) + " ")) << "status " << status;
    }
}

// The version must be the whole output: the name, one blank, two or three dot-separated numbers
// and a single newline, because regex_match fails on anything before or after.
TEST(CommandLine, VersionPrintsTheNameAndVersion) {
    const Launch version = launchWith({"--version"});
    EXPECT_FALSE(version.runsProgram);
    EXPECT_EQ(version.status, exit_status::kFarewell);
    EXPECT_EQ(version.error, "");
    // std::regex: GoogleTest's own regular expressions on Windows have no brackets.
    EXPECT_TRUE(std::regex_match(version.output, std::regex("quadrelo [0-9]+\\.[0-9]+(\\.[0-9]+)?\n"))) << version.output;
}

// The options answer wherever their output goes, `quadrelo --help | less` too.
TEST(CommandLine, OptionsAnswerWhateverTheStreamsAre) {
    // All four mixes of terminal and redirected streams are compared with the all-terminal answer,
    // so redirection never changes what either option prints, nor the usage status of an unknown
    // option.
    for (bool input : {false, true}) {
        for (bool output : {false, true}) {
            const StandardStreams streams{.inputIsTerminal = input, .outputIsTerminal = output};
            EXPECT_EQ(launchWith({"--help"}, streams).output, launchWith({"--help"}).output);
            EXPECT_EQ(launchWith({"--version"}, streams).output, launchWith({"--version"}).output);
            EXPECT_EQ(launchWith({"-x"}, streams).status, exit_status::kUsage);
        }
    }
}

// One refused start: the arguments given and the one argument the error message must quote.
struct Refused {
    std::vector<std::string_view> arguments;
    std::string_view named;  // the argument the message names
};

TEST(CommandLine, AnyOtherArgumentIsAUsageErrorOnOneLine) {
    // Only "--help" or "--version" given exactly and alone is accepted: a short form, a prefix,
    // "--", an empty argument, a second option after a valid one, or a word before one are all
    // refused. The message quotes the first argument that breaks the rule, e.g. "--version" in
    // {"--help", "--version"} and "x" in {"x", "--help"}.
    const Refused cases[] = {
        {{"-h"}, "-h"},
        {{"help"}, "help"},
        {{"--helpme"}, "--helpme"},
        {{"--"}, "--"},
        {{""}, ""},
        {{"4"}, "4"},
        {{"--help", "--version"}, "--version"},
        {{"--version", "x"}, "x"},
        {{"x", "--help"}, "x"},
    };
    for (const Refused& c : cases) {
        const Launch refused = launchWith(c.arguments);
        SCOPED_TRACE("named " + std::string(c.named));
        EXPECT_FALSE(refused.runsProgram);
        EXPECT_EQ(refused.status, exit_status::kUsage);
        EXPECT_EQ(refused.output, "");
        // The refusal is one line ending in a newline on standard error, with nothing on standard
        // output.
        EXPECT_EQ(refused.error, "quadrelo: unexpected argument '" + std::string(c.named) + "' (see quadrelo --help)\n");
    }
}

// An argument echoed to a terminal must not be able to act on it.
TEST(CommandLine, ControlBytesOfARefusedArgumentAreNotEchoed) {
    const Launch refused = launchWith({"\x1b]0;title\x07\x7f\r\n"});
    // The escape byte becomes "?", and so do the BEL, DEL, CR and LF at the end, which makes the
    // four question marks; the printable "]0;title" passes unchanged.
    EXPECT_THAT(refused.error, HasSubstr("'?]0;title" + std::string(4, '?') + "'"));
}

TEST(CommandLine, KeysFromATerminalWithAScreenNobodySeesAreRefused) {
    struct Case {
        bool inputIsTerminal;
        bool outputIsTerminal;
        bool runs;
    };
    // Only a terminal keyboard with redirected output is refused; keys from a file or pipe run
    // whatever the output is.
    const Case cases[] = {
        {true, true, true},
        {true, false, false},  // quadrelo | head, quadrelo >file
        {false, true, true},   // keys from a file or a pipe, shown in a terminal
        {false, false, true},  // a recorded run: keys and screen both redirected
    };
    for (const Case& c : cases) {
        const Launch start = launchWith({}, {.inputIsTerminal = c.inputIsTerminal, .outputIsTerminal = c.outputIsTerminal});
        SCOPED_TRACE(testing::Message() << "input terminal " << c.inputIsTerminal << ", output terminal " << c.outputIsTerminal);
        EXPECT_EQ(start.runsProgram, c.runs);
        // A start that runs prints nothing itself, so only the refusals' status and message are
        // checked.
        if (c.runs) continue;
        EXPECT_EQ(start.status, exit_status::kNoScreen);
        EXPECT_EQ(start.output, "");
        EXPECT_EQ(start.error, "quadrelo: standard output is not a terminal; run it in one\n");
    }
}

}  // namespace
}  // namespace quadrelo
