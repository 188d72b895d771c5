#pragma once
// A pseudo-terminal for the tests of the real terminal, and a child process
// to run the terminal in: taking the terminal changes the process's signal
// handling, which must not leak into the other tests.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quadrelo::testing {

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

// Runs `body` in a child whose standard input and output are the near side of
// `pty`; the body returns the names of the checks that failed.
inline std::vector<std::string> inChild(const Pty& pty, const std::function<std::vector<std::string>()>& body) {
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

// Everything the terminal has been sent so far, read from the user's side.
inline std::string sent(const Pty& pty) {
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

// Runs `body` in a child, as inChild does, and lets it be stopped: each time
// it stops, `whileStopped` looks on before the child is continued. The
// child's own process group keeps the stop from being discarded as it would
// be in an orphaned group. Returns the child's wait status.
inline int runStoppable(const Pty& pty, const std::function<void()>& body,
                        const std::function<void()>& whileStopped = [] {}) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setpgid(0, 0);
        ::dup2(pty.slave, STDIN_FILENO);
        ::dup2(pty.slave, STDOUT_FILENO);
        body();
        ::_exit(0);
    }
    int status = 0;
    while (::waitpid(pid, &status, WUNTRACED) == pid && WIFSTOPPED(status)) {
        whileStopped();
        ::kill(pid, SIGCONT);
    }
    return status;
}

}  // namespace quadrelo::testing
