#include "console/posix_terminal.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "text/escapes.hpp"
#include "console/terminfo_file.hpp"

namespace quadrelo {

namespace {

// The signals the program handles, and what each does.
void onEndingSignal(int sig);
void onStop(int sig);
void onContinue(int sig);
void onResize(int sig);

struct Handling {
    int sig;
    void (*handler)(int);
    bool onAltStack;  // a fault may come from an exhausted stack
};

constexpr Handling kHandlings[] = {
    {SIGINT, onEndingSignal, false},  {SIGTERM, onEndingSignal, false},
    {SIGHUP, onEndingSignal, false},  {SIGQUIT, onEndingSignal, false},
    {SIGABRT, onEndingSignal, true},  {SIGSEGV, onEndingSignal, true},
    {SIGBUS, onEndingSignal, true},   {SIGFPE, onEndingSignal, true},
    {SIGILL, onEndingSignal, true},   {SIGTSTP, onStop, false},
    {SIGCONT, onContinue, false},     {SIGWINCH, onResize, false},
};
constexpr std::size_t kHandlingCount = sizeof kHandlings / sizeof kHandlings[0];

// What a signal handler needs to hand the terminal back. Signal handlers can
// reach nothing else, so this is the one piece of process-wide state; it
// belongs to the single PosixTerminal of the process.
struct TtyState {
    bool isTty = false;
    bool raw = false;
    bool shown = false;  // the screen is ours: colours, cursor and title are due back
    // The cursor stands past column 1, so the shell must start on a new line.
    volatile std::sig_atomic_t midLine = false;
    // Handed back for good: nothing may take the terminal again.
    volatile std::sig_atomic_t finished = false;
    struct termios original {};
    struct termios rawMode {};
    int wakeRead = -1;   // the self-pipe that tells the key wait about a resize or a continue
    int wakeWrite = -1;
    // The program's title, to be shown again when the terminal is retaken
    // after a stop (handing it back gave the terminal its own title).
    char title[160] = {};
    std::size_t titleLength = 0;
    // What the process did with each handled signal before, given back at the end.
    struct sigaction previous[kHandlingCount] = {};
    stack_t previousAltStack {};
    bool altStackSet = false;
    alignas(16) char altStack[64 * 1024] = {};
};
TtyState tty;

// The bytes that give the terminal back its own colours, a visible cursor and
// its own title, and end a frame that a signal may have cut short (that frame
// may have left scroll margins set; resetting them must not move the cursor).
constexpr std::string_view kRestoreParts[] = {esc::kSyncEnd,      esc::kSaveCursor, esc::kResetMargins, esc::kRestoreCursor,
                                              esc::kResetColours, esc::kShowCursor, esc::kRestoreTitle};
constexpr std::size_t kRestoreSize = [] {
    std::size_t size = 0;
    for (std::string_view part : kRestoreParts) size += part.size();
    return size;
}();
constexpr std::array<char, kRestoreSize> kRestoreBytes = [] {
    std::array<char, kRestoreSize> bytes{};
    std::size_t at = 0;
    for (std::string_view part : kRestoreParts) {
        for (char c : part) bytes[at++] = c;
    }
    return bytes;
}();

// Leaves the shell at the start of the next line.
constexpr std::string_view kFreshLine = "\r\n";

void writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN) {
                struct pollfd p {fd, POLLOUT, 0};
                ::poll(&p, 1, 100);
                continue;
            }
            return;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

// Async-signal-safe: only write() and tcsetattr(). The screen is handed back
// even when the keys do not come from a terminal (input redirected, output
// still on one). At the end of the run the shell's next line must not start
// after text of the program's; a stop leaves the cursor where it is, as the
// window is shown again on continuing. Keys typed meanwhile stay queued
// (TCSADRAIN, never TCSAFLUSH): they belong to whatever reads next.
void handBack(bool ending) {
    if (tty.shown) {
        writeAll(STDOUT_FILENO, kRestoreBytes.data(), kRestoreBytes.size());
        if (ending && tty.midLine) writeAll(STDOUT_FILENO, kFreshLine.data(), kFreshLine.size());
        tty.shown = false;
    }
    if (tty.raw) {
        ::tcsetattr(STDIN_FILENO, TCSADRAIN, &tty.original);
        tty.raw = false;
    }
}

// `retake` after a continue: the shell may have changed the modes while the
// program was stopped, so they are set again even if they look like ours.
// Keys typed before the program started, or while it was stopped, are kept
// and read in order. Once the terminal is handed back for good, a late
// continue takes nothing.
void takeOver(bool retake = false) {
    if (tty.finished) return;
    if (retake && !tty.shown && tty.titleLength > 0) writeAll(STDOUT_FILENO, tty.title, tty.titleLength);
    tty.shown = true;
    if (!tty.isTty || (tty.raw && !retake)) return;
    ::tcsetattr(STDIN_FILENO, TCSADRAIN, &tty.rawMode);
    tty.raw = true;
}

void wake() {
    if (tty.wakeWrite < 0) return;
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(tty.wakeWrite, &byte, 1);
    errno = saved;
}

// Interrupts, hang-ups and faults alike: hand the terminal back, then end
// as the signal would have ended the program.
void onEndingSignal(int sig) {
    handBack(true);
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

void installHandler(int sig, void (*handler)(int), bool onAltStack = false,
                    struct sigaction* previous = nullptr);

void onStop(int) {
    const int saved = errno;
    handBack(false);
    // SIGTSTP is blocked while its handler runs: raised as it is, it would
    // stay pending until the handler below is back in place and come straight
    // back here, for ever, without ever stopping. Unblocked, the default
    // action stops the process inside raise() (or, in an orphaned process
    // group, the stop is discarded and the program simply goes on).
    ::signal(SIGTSTP, SIG_DFL);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    ::sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    ::raise(SIGTSTP);
    ::sigprocmask(SIG_BLOCK, &stop, nullptr);
    // Continued: the terminal is ours again, and the window must be shown anew.
    installHandler(SIGTSTP, onStop);
    takeOver(true);
    wake();
    errno = saved;
}

void onContinue(int) {
    const int saved = errno;
    takeOver(true);
    wake();
    errno = saved;
}

void onResize(int) { wake(); }

void installHandler(int sig, void (*handler)(int), bool onAltStack, struct sigaction* previous) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | (onAltStack ? SA_ONSTACK : 0);
    ::sigaction(sig, &action, previous);
}

void installHandlers() {
    stack_t stack {};
    stack.ss_sp = tty.altStack;
    stack.ss_size = sizeof tty.altStack;
    tty.altStackSet = ::sigaltstack(&stack, &tty.previousAltStack) == 0;
    for (std::size_t i = 0; i < kHandlingCount; ++i) {
        const Handling& h = kHandlings[i];
        installHandler(h.sig, h.handler, h.onAltStack, &tty.previous[i]);
    }
}

// The end of the run: the terminal goes back for good and the signals to
// whatever handled them before, with none of them let in half way.
void handBackForGood() {
    if (tty.finished) return;
    sigset_t handled;
    sigset_t before;
    sigemptyset(&handled);
    for (const Handling& h : kHandlings) sigaddset(&handled, h.sig);
    ::sigprocmask(SIG_BLOCK, &handled, &before);
    tty.finished = true;
    handBack(true);
    for (std::size_t i = 0; i < kHandlingCount; ++i) ::sigaction(kHandlings[i].sig, &tty.previous[i], nullptr);
    if (tty.altStackSet) ::sigaltstack(&tty.previousAltStack, nullptr);
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
}

struct termios makeRaw(struct termios t) {
    t.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | IXOFF | ISTRIP | INPCK | PARMRK);
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
    t.c_lflag |= ISIG;  // Ctrl+C keeps ending the program
    t.c_cflag |= CS8;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    // Ctrl+Z and Ctrl+Y are keys of the line editor, not job control.
    t.c_cc[VSUSP] = _POSIX_VDISABLE;
#ifdef VDSUSP
    t.c_cc[VDSUSP] = _POSIX_VDISABLE;
#endif
    return t;
}

bool querySize(int& cols, int& rows) {
    struct winsize ws {};
    for (int fd : {STDOUT_FILENO, STDIN_FILENO, STDERR_FILENO}) {
        if (::ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
            cols = ws.ws_col;
            rows = ws.ws_row;
            return true;
        }
    }
    return false;
}

}  // namespace

PosixTerminal::PosixTerminal() {
    querySize(columns_, rows_);
    backgroundErase_ = terminfo::environmentTerminalErasesWithBackground();
    int fds[2];
    if (::pipe(fds) == 0) {
        // Kept clear of 0, 1 and 2: started with standard input or output
        // closed, the pipe would otherwise stand in for them (the key wait
        // would block on the pipe for ever, frames would wake it in a loop).
        for (int i = 0; i < 2; ++i) {
            const int moved = ::fcntl(fds[i], F_DUPFD_CLOEXEC, 3);
            ::close(fds[i]);
            fds[i] = moved;
        }
        if (fds[0] >= 0 && fds[1] >= 0) {
            for (int fd : fds) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
            tty.wakeRead = fds[0];
            tty.wakeWrite = fds[1];
        } else {
            for (int fd : fds) {
                if (fd >= 0) ::close(fd);
            }
        }
    }
    if (::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &tty.original) == 0) {
        tty.isTty = true;
        tty.rawMode = makeRaw(tty.original);
    }
    // The handlers first: a signal in between must not leave the modes behind.
    installHandlers();
    takeOver();
    countTypedAhead();
}

// Keys typed before the terminal was taken went through its line mode, which
// turned Enter into a line feed; they are read as they were typed.
void PosixTerminal::countTypedAhead() {
    int queued = 0;
    if (tty.isTty && (tty.original.c_iflag & ICRNL) && ::ioctl(STDIN_FILENO, FIONREAD, &queued) == 0) {
        typedAhead_ = static_cast<std::size_t>(std::max(queued, 0));
    }
}

PosixTerminal::~PosixTerminal() { restore(); }

void PosixTerminal::currentSize(int& columns, int& rows) const {
    if (!querySize(columns, rows)) {
        columns = columns_;
        rows = rows_;
    }
}

void PosixTerminal::write(std::string_view bytes) { writeAll(STDOUT_FILENO, bytes.data(), bytes.size()); }

void PosixTerminal::writeError(std::string_view text) { writeAll(STDERR_FILENO, text.data(), text.size()); }

void PosixTerminal::restore() { handBackForGood(); }

void PosixTerminal::noteCursorColumn(int column) { tty.midLine = column > 1; }

void PosixTerminal::setTitle(std::string_view text) {
    const std::string bytes = titleBytes(text);
    write(bytes);
    if (bytes.size() <= sizeof tty.title) {
        std::memcpy(tty.title, bytes.data(), bytes.size());
        tty.titleLength = bytes.size();
    }
}

int PosixTerminal::finish(int status) {
    restore();
    return status;
}

bool PosixTerminal::fillBuffer(int timeoutMs, InputEvent& event) {
    struct pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {tty.wakeRead, POLLIN, 0}};
    const nfds_t count = tty.wakeRead >= 0 ? 2 : 1;
    const std::int64_t deadline = timeoutMs < 0 ? 0 : nowMs() + timeoutMs;
    for (;;) {
        int wait = -1;
        if (timeoutMs >= 0) wait = static_cast<int>(std::max<std::int64_t>(0, deadline - nowMs()));
        const int ready = ::poll(fds, count, wait);
        if (ready < 0) {
            if (errno == EINTR) continue;
            event.kind = InputEvent::Kind::EndOfInput;
            return false;
        }
        if (ready == 0) {
            event.kind = InputEvent::Kind::Timeout;
            return false;
        }
        if (count == 2 && (fds[1].revents & POLLIN)) {
            char drain[64];
            while (::read(tty.wakeRead, drain, sizeof drain) > 0) {
            }
            event.kind = InputEvent::Kind::Resized;
            return false;
        }
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) {
            const ssize_t n = ::read(STDIN_FILENO, buffer_, sizeof buffer_);
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (n <= 0) {
                event.kind = InputEvent::Kind::EndOfInput;
                return false;
            }
            bufferStart_ = 0;
            bufferEnd_ = static_cast<std::size_t>(n);
            return true;
        }
    }
}

InputEvent PosixTerminal::read(int timeoutMs) {
    InputEvent event;
    if (bufferStart_ == bufferEnd_ && !fillBuffer(timeoutMs, event)) return event;
    event.kind = InputEvent::Kind::Byte;
    event.byte = static_cast<std::uint8_t>(buffer_[bufferStart_++]);
    if (typedAhead_ > 0) {
        --typedAhead_;
        if (event.byte == '\n') event.byte = '\r';
    }
    return event;
}

std::int64_t PosixTerminal::nowMs() {
    struct timespec ts {};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

std::uint32_t PosixTerminal::tickMs() { return static_cast<std::uint32_t>(nowMs()); }

void PosixTerminal::sleepMs(unsigned ms) {
    struct timespec left {static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

}  // namespace quadrelo
