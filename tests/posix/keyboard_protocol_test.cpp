// The keyboard protocol on a pseudo-terminal: the start-up question, the
// answers of the three kinds of terminal, and the flags popped on every way
// the terminal is handed back. A terminal left with the flags pushed sends
// the shell escape codes for every key, so each way out is checked.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.hpp"
#include "posix/posix_terminal.hpp"
#include "posix/pty_child.hpp"
#include "screen/escapes.hpp"

namespace quadrelo {
namespace {

using testing::inChild;
using testing::Pty;
using testing::runStoppable;
using testing::sent;

constexpr std::string_view kQuestion = "\x1b[?u\x1b[c";
constexpr TerminalReply kFlagsAnswer{TerminalReply::Kind::KeyboardFlags, 0};
// Long enough for any step of a child, short enough that a hung child fails
// the test instead of hanging it.
constexpr unsigned kChildSeconds = 10;

// How the keyboard flags stand after `bytes`: pushes made, and pushes not
// popped again (a pop with none pushed pops what the shell had).
struct FlagsTally {
    int pushes = 0;
    int left = 0;
    bool poppedTooMany = false;
};

FlagsTally tally(std::string_view bytes) {
    FlagsTally t;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        if (bytes.substr(at).starts_with(esc::kPushKeyboardFlags)) {
            ++t.pushes;
            ++t.left;
        } else if (bytes.substr(at).starts_with(esc::kPopKeyboardFlags)) {
            if (t.left == 0) t.poppedTooMany = true;
            --t.left;
        }
    }
    return t;
}

struct Answer {
    const char* terminal;
    std::string_view bytes;
    bool speaksProtocol;
};

// Measured answers to the question: one that speaks the protocol answers
// the flags first; every terminal answers the device attributes.
constexpr Answer kAnswers[] = {
    {"kitty", "\x1b[?0u\x1b[?62;c", true},
    {"xterm", "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c", false},
    {"tmux", "\x1b[?1;2c", false},
};

// Keys typed before the answer arrive before it as legacy bytes, Up among
// them; the answer is never read as a key, and the key typed after it is.
TEST(KeyboardProtocol, EachAnswerIsTakenOutOfTheKeysAndSetsTheMode) {
    for (const Answer& answer : kAnswers) {
        SCOPED_TRACE(answer.terminal);
        Pty pty;
        ASSERT_GE(pty.slave, 0);
        const auto failed = inChild(pty, [&pty, &answer] {
            ::alarm(kChildSeconds);
            std::vector<std::string> problems;
            PosixTerminal terminal;
            Console console(terminal);
            pty.type("a\x1b[Ab");
            console.write("?");
            console.present();
            pty.type(std::string(answer.bytes) + "c");
            std::string keys;
            for (int i = 0; i < 5; ++i) keys += std::to_string(console.READKEY()) + " ";
            if (keys != "97 0 72 98 99 ") problems.push_back("keys read: " + keys);
            terminal.restore();
            return problems;
        });
        EXPECT_EQ(failed, std::vector<std::string>{});
        const std::string bytes = sent(pty);
        EXPECT_TRUE(bytes.starts_with(kQuestion)) << "the question before the first frame";
        const FlagsTally flags = tally(bytes);
        EXPECT_EQ(flags.pushes, answer.speaksProtocol ? 1 : 0);
        EXPECT_EQ(flags.left, 0) << "flags left pushed after the end";
        EXPECT_FALSE(flags.poppedTooMany);
    }
}

// Every way out of a terminal whose flags were pushed pops them: the end of
// the run (also left to the destructor), and a late answer after the end
// pushes nothing. The last change made is undone first: the flags go before
// the screen is given back.
TEST(KeyboardProtocol, TheEndPopsTheFlagsOnce) {
    struct Way {
        const char* name;
        void (*end)(PosixTerminal&);
    };
    const Way ways[] = {
        {"restore", [](PosixTerminal& t) { t.restore(); }},
        {"restore twice", [](PosixTerminal& t) { t.restore(), t.restore(); }},
        {"late answer", [](PosixTerminal& t) { t.restore(), t.replied(kFlagsAnswer); }},
        {"destructor", [](PosixTerminal&) {}},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        Pty pty;
        ASSERT_GE(pty.slave, 0);
        const auto failed = inChild(pty, [&way] {
            PosixTerminal terminal;
            terminal.write("x");
            terminal.replied(kFlagsAnswer);
            way.end(terminal);
            return std::vector<std::string>{};
        });
        EXPECT_EQ(failed, std::vector<std::string>{});
        const std::string bytes = sent(pty);
        const FlagsTally flags = tally(bytes);
        EXPECT_EQ(flags.pushes, 1);
        EXPECT_EQ(flags.left, 0);
        EXPECT_FALSE(flags.poppedTooMany);
        EXPECT_LT(bytes.rfind(esc::kPopKeyboardFlags), bytes.rfind(esc::kShowCursor));
    }
}

// Interrupts, hang-ups, termination and faults end the program as the signal
// would, with the flags popped first.
TEST(KeyboardProtocol, EndingSignalsPopTheFlags) {
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGABRT}) {
        SCOPED_TRACE(::strsignal(sig));
        Pty pty;
        ASSERT_GE(pty.slave, 0);
        const int status = runStoppable(pty, [sig] {
            const struct rlimit noCore {0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
            PosixTerminal terminal;
            terminal.write("x");
            terminal.replied(kFlagsAnswer);
            ::raise(sig);
        });
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "status " << status;
        const FlagsTally flags = tally(sent(pty));
        EXPECT_EQ(flags.pushes, 1);
        EXPECT_EQ(flags.left, 0);
    }
}

// With the protocol on, Ctrl+C and Ctrl+\ arrive as keys instead of reaching
// the terminal's line mode; they still interrupt and quit the program, and
// only they do. Without it the line mode sends the signals, and the keys
// never arrive.
TEST(KeyboardProtocol, InterruptKeysReportedAsKeysStillSignal) {
    struct Row {
        bool keyEvents;
        Key key;
        int sig;  // 0: the program goes on
    };
    const Row rows[] = {
        {true, {false, 3}, SIGINT},    // Ctrl+C
        {true, {false, 28}, SIGQUIT},  // Ctrl+backslash
        {true, {true, 3}, 0},          // Ctrl+2, extended 3
        {true, {false, 26}, 0},        // Ctrl+Z is a key of the line editor
        {false, {false, 3}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.keyEvents ? "key events, code " : "legacy, code ") + std::to_string(row.key.code));
        Pty pty;
        ASSERT_GE(pty.slave, 0);
        const int status = runStoppable(pty, [&row] {
            const struct rlimit noCore {0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
            PosixTerminal terminal;
            terminal.write("x");
            if (row.keyEvents) terminal.replied(kFlagsAnswer);
            terminal.decoded(row.key);
            terminal.restore();
        });
        if (row.sig != 0) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == row.sig) << "status " << status;
        } else {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        }
        EXPECT_EQ(tally(sent(pty)).left, 0);
    }
}

// A stop pops the flags for the shell; the continue pushes them again, and
// the end pops them once more.
TEST(KeyboardProtocol, AStopPopsTheFlagsAndTheContinuePushesThemAgain) {
    Pty pty;
    ASSERT_GE(pty.slave, 0);
    std::string bytes;  // everything sent so far
    std::vector<FlagsTally> whileStopped;
    const int status = runStoppable(
        pty,
        [] {
            ::alarm(kChildSeconds);
            PosixTerminal terminal;
            terminal.write("x");
            terminal.replied(kFlagsAnswer);
            ::raise(SIGTSTP);
            ::raise(SIGTSTP);
            terminal.restore();
        },
        [&] { whileStopped.push_back(tally(bytes += sent(pty))); });
    EXPECT_TRUE(WIFEXITED(status)) << "status " << status;
    ASSERT_EQ(whileStopped.size(), 2u);
    EXPECT_EQ(whileStopped[0].pushes, 1);
    EXPECT_EQ(whileStopped[0].left, 0) << "flags left pushed while stopped";
    EXPECT_EQ(whileStopped[1].pushes, 2) << "pushed again after the first continue";
    EXPECT_EQ(whileStopped[1].left, 0) << "flags left pushed while stopped again";
    const FlagsTally atEnd = tally(bytes += sent(pty));
    EXPECT_EQ(atEnd.pushes, 3) << "pushed again after the second continue";
    EXPECT_EQ(atEnd.left, 0);
    EXPECT_FALSE(atEnd.poppedTooMany);
}

// A terminal that answers the device attributes first does not speak the
// protocol, whatever comes later; one whose keys and screen are not the same
// terminal is not asked at all, as its answer would be left for the shell.
TEST(KeyboardProtocol, OnlyTheFirstAnswerCountsAndOnlyOneTerminalIsAsked) {
    Pty pty;
    ASSERT_GE(pty.slave, 0);
    const auto failed = inChild(pty, [] {
        PosixTerminal terminal;
        terminal.write("x");
        terminal.replied({TerminalReply::Kind::DeviceAttributes, 0});
        terminal.replied(kFlagsAnswer);
        terminal.restore();
        return std::vector<std::string>{};
    });
    EXPECT_EQ(failed, std::vector<std::string>{});
    EXPECT_EQ(tally(sent(pty)).pushes, 0);

    Pty screen;
    ASSERT_GE(screen.slave, 0);
    const auto alsoFailed = inChild(pty, [&screen] {
        ::dup2(screen.slave, STDOUT_FILENO);
        PosixTerminal terminal;
        terminal.write("x");
        terminal.restore();
        return std::vector<std::string>{};
    });
    EXPECT_EQ(alsoFailed, std::vector<std::string>{});
    EXPECT_EQ(sent(screen).find(kQuestion), std::string::npos);
}

}  // namespace
}  // namespace quadrelo
