// The real terminal on a pseudo-terminal, each case in a child process of its
// own: taking the terminal changes the process's signal handling, which must
// not leak into the other tests.
#include "posix/posix_terminal.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "posix/pty_child.hpp"
#include "support/vt_screen.hpp"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace quadrelo {
namespace {

using testing::inChild;
using testing::Pty;
using testing::sent;

// What is queued for the next reader of the terminal, read without waiting
// for a line end.
std::string queued(int fd) {
    struct termios t {};
    ::tcgetattr(fd, &t);
    t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 1;
    ::tcsetattr(fd, TCSANOW, &t);
    char buffer[64];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

bool sameModes(const struct termios& a, const struct termios& b) {
    return a.c_iflag == b.c_iflag && a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

void (*handlerOf(int sig))(int) {
    struct sigaction action {};
    ::sigaction(sig, nullptr, &action);
    return action.sa_handler;
}

void interruptedBefore(int) {}

TEST(PosixTerminal, KeysTypedBeforeTheStartAreReadInOrderAsTyped) {
    Pty pty;
    ASSERT_GE(pty.slave, 0);
    pty.type("y7\r");  // the terminal's line mode holds Enter as a line feed
    const auto failed = inChild(pty, [&pty] {
        std::vector<std::string> problems;
        PosixTerminal terminal;
        std::string read;
        for (ByteEvent e; (e = terminal.readByte(100)).kind == ByteEvent::Kind::Byte;) read += static_cast<char>(e.byte);
        if (read != "y7\r") problems.push_back("read [" + read + "] instead of [y7 Enter]");
        pty.type("\n");  // Ctrl+J, typed once the program runs
        const ByteEvent late = terminal.readByte(1000);
        if (late.kind != ByteEvent::Kind::Byte || late.byte != '\n') problems.push_back("a later Ctrl+J changed");
        terminal.restore();
        return problems;
    });
    EXPECT_EQ(failed, std::vector<std::string>{});
}

TEST(PosixTerminal, KeysTypedBeforeTheEndStayQueued) {
    Pty pty;
    ASSERT_GE(pty.slave, 0);
    const auto failed = inChild(pty, [&pty] {
        std::vector<std::string> problems;
        PosixTerminal terminal;
        pty.type("abc");
        int held = 0;
        for (int i = 0; i < 100 && ::ioctl(STDIN_FILENO, FIONREAD, &held) == 0 && held < 3; ++i) ::usleep(10000);
        terminal.restore();
        const std::string left = queued(STDIN_FILENO);
        if (left != "abc") problems.push_back("left [" + left + "] for the shell instead of [abc]");
        return problems;
    });
    EXPECT_EQ(failed, std::vector<std::string>{});
}

// A frame cut short by a signal may leave scroll margins set; the hand-back
// clears them, or the shell would scroll inside them, and leaves the cursor
// where it was, or the shell's prompt would land on the window's first row.
TEST(PosixTerminal, HandingBackClearsScrollMarginsAndKeepsTheCursor) {
    Pty pty;
    ASSERT_GE(pty.slave, 0);
    const auto failed = inChild(pty, [] {
        PosixTerminal terminal;
        terminal.write("\x1b[2;4r\x1b[6;5H");  // margins over rows 2..4, cursor below them
        terminal.restore();
        return std::vector<std::string>{};
    });
    EXPECT_EQ(failed, std::vector<std::string>{});
    testing::VtScreen screen(20, 6);
    screen.feed(sent(pty));
    EXPECT_EQ(screen.col(), 5);
    EXPECT_EQ(screen.row(), 6);
    screen.feed("\n");  // on the last row: the whole screen scrolls, once margins are gone
    EXPECT_EQ(screen.scrollback(), 1);
}

// Once the terminal is handed back for good, the signals are handled as they
// were before, and a late continue does not take the terminal again.
TEST(PosixTerminal, TheEndGivesTheSignalsBackAndAContinueTakesNothing) {
    Pty pty;
    ASSERT_GE(pty.slave, 0);
    const auto failed = inChild(pty, [] {
        std::vector<std::string> problems;
        ::signal(SIGINT, interruptedBefore);
        const int signals[] = {SIGINT, SIGCONT, SIGTSTP, SIGSEGV, SIGABRT, SIGTERM};
        std::vector<void (*)(int)> before;
        for (int sig : signals) before.push_back(handlerOf(sig));
        struct termios original {};
        ::tcgetattr(STDIN_FILENO, &original);
        PosixTerminal terminal;
        struct termios now {};
        ::tcgetattr(STDIN_FILENO, &now);
        if (sameModes(now, original)) problems.push_back("the terminal was not taken");
        if (handlerOf(SIGCONT) == before[1]) problems.push_back("no continue handler while running");
        terminal.restore();
        for (std::size_t i = 0; i < before.size(); ++i) {
            if (handlerOf(signals[i]) != before[i]) {
                problems.push_back("signal " + std::to_string(signals[i]) + " not given back");
            }
        }
        ::raise(SIGCONT);
        ::tcgetattr(STDIN_FILENO, &now);
        if (!sameModes(now, original)) problems.push_back("the modes are not the original ones after a late continue");
        return problems;
    });
    EXPECT_EQ(failed, std::vector<std::string>{});
}

}  // namespace
}  // namespace quadrelo
