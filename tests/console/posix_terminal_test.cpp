// The real terminal on a pseudo-terminal, each case in a child process of its
// own: taking the terminal changes the process's signal handling, which must
// not leak into the other tests.
#include "console/posix_terminal.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/vt_screen.hpp"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace quadrelo {
namespace {

// A pseudo-terminal whose far side stands in for the user's terminal; the
// near side becomes the child's standard input and output.
struct Pty {
    int master = -1;
    int slave = -1;

    Pty() {
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return;
        slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    }
    ~Pty() {
        for (int fd : {master, slave}) {
            if (fd >= 0) ::close(fd);
        }
    }
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;
    // Types bytes on the user's side and waits until the terminal holds them
    // ready to read (a line, in line mode).
    void type(std::string_view bytes) const {
        [[maybe_unused]] auto n = ::write(master, bytes.data(), bytes.size());
        struct pollfd p {slave, POLLIN, 0};
        ::poll(&p, 1, 1000);
    }
};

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

// Runs `body` in a child whose standard input and output are the near side of
// `pty`; the body returns the names of the checks that failed.
std::vector<std::string> inChild(const Pty& pty, const std::function<std::vector<std::string>()>& body) {
    int report[2];
    if (::pipe(report) != 0) return {"no pipe"};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(report[0]);
        ::dup2(pty.slave, STDIN_FILENO);
        ::dup2(pty.slave, STDOUT_FILENO);
        std::string failed;
        for (const std::string& name : body()) failed += name + "\n";
        [[maybe_unused]] auto n = ::write(report[1], failed.data(), failed.size());
        ::_exit(0);
    }
    ::close(report[1]);
    std::string failed;
    char buffer[256];
    for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;) failed.append(buffer, static_cast<std::size_t>(n));
    ::close(report[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::vector<std::string> names;
    if (!WIFEXITED(status)) names.push_back("the child died");
    for (std::size_t at = 0, end; (end = failed.find('\n', at)) != std::string::npos; at = end + 1) {
        names.push_back(failed.substr(at, end - at));
    }
    return names;
}

TEST(PosixTerminal, KeysTypedBeforeTheStartAreReadInOrderAsTyped) {
    Pty pty;
    ASSERT_GE(pty.slave, 0);
    pty.type("y7\r");  // the terminal's line mode holds Enter as a line feed
    const auto failed = inChild(pty, [&pty] {
        std::vector<std::string> problems;
        PosixTerminal terminal;
        std::string read;
        for (InputEvent e; (e = terminal.read(100)).kind == InputEvent::Kind::Byte;) read += static_cast<char>(e.byte);
        if (read != "y7\r") problems.push_back("read [" + read + "] instead of [y7 Enter]");
        pty.type("\n");  // Ctrl+J, typed once the program runs
        const InputEvent late = terminal.read(1000);
        if (late.kind != InputEvent::Kind::Byte || late.byte != '\n') problems.push_back("a later Ctrl+J changed");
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

// Everything the terminal has been sent so far, read from the user's side.
std::string sent(const Pty& pty) {
    std::string out;
    char buffer[4096];
    struct pollfd p {pty.master, POLLIN, 0};
    while (::poll(&p, 1, 50) > 0) {
        const ssize_t n = ::read(pty.master, buffer, sizeof buffer);
        if (n <= 0) break;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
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
