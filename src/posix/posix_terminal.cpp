#include "posix/posix_terminal.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <tuple>
#include <utility>

#include "posix/hand_back.hpp"
#include "posix/terminfo_file.hpp"
#include "posix/write_all.hpp"
#include "screen/escapes.hpp"

namespace quadrelo {

namespace {

// The lowest descriptor the wake-up pipe may take: started with standard
// input or output closed, the pipe would otherwise stand in for them (the key
// wait would block on the pipe for ever, frames would wake it in a loop).
constexpr int kFirstFreeDescriptor = 3;

// A pipe for the signal handlers to wake the key wait with, both ends
// non-blocking and closed on exec; {-1, -1} when there is none.
std::pair<int, int> openWakePipe() {
    int fds[2];
    if (::pipe(fds) != 0) return {-1, -1};
    for (int& fd : fds) {
        const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, kFirstFreeDescriptor);
        ::close(fd);
        fd = moved;
    }
    if (fds[0] < 0 || fds[1] < 0) {
        for (int fd : fds) {
            if (fd >= 0) ::close(fd);
        }
        return {-1, -1};
    }
    for (int fd : fds) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    return {fds[0], fds[1]};
}

// The terminal answers on the keys' side: it is asked only when the keys and
// the screen are the same terminal, or its answer would be left for the shell.
bool keysAndScreenShareATerminal() {
    struct stat in {};
    struct stat out {};
    return ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO) && ::fstat(STDIN_FILENO, &in) == 0 &&
           ::fstat(STDOUT_FILENO, &out) == 0 && in.st_rdev == out.st_rdev;
}

std::optional<TerminalSize> querySize() {
    struct winsize ws {};
    for (int fd : {STDOUT_FILENO, STDIN_FILENO, STDERR_FILENO}) {
        if (::ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
            return TerminalSize{.columns = ws.ws_col, .rows = ws.ws_row};
        }
    }
    return std::nullopt;
}

}  // namespace

PosixTerminal::PosixTerminal()
    : startSize_(querySize().value_or(TerminalSize{})),
      stream_(startSize_, terminfo::environmentTerminalErasesWithBackground()) {
    std::tie(wakeRead_, wakeWrite_) = openWakePipe();
    // The handlers first: a signal in between must not leave the modes behind.
    hand_back::handleSignals(wakeWrite_);
    struct termios original {};
    if (::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &original) == 0) {
        hand_back::enterRawMode(original);
        countTypedAhead(original);
        if (original.c_cc[VINTR] != _POSIX_VDISABLE) interruptKey_ = original.c_cc[VINTR];
        if (original.c_cc[VQUIT] != _POSIX_VDISABLE) quitKey_ = original.c_cc[VQUIT];
    }
    hand_back::showScreen();
    if (keysAndScreenShareATerminal()) {
        question_ = std::string(esc::kAskKeyboardFlags) += esc::kAskDeviceAttributes;
        handshake_ = Handshake::Asked;
    }
}

// Keys typed before the terminal was taken went through its line mode, which
// turned Enter into a line feed; they are read as they were typed.
void PosixTerminal::countTypedAhead(const struct termios& original) {
    int queued = 0;
    if ((original.c_iflag & ICRNL) && ::ioctl(STDIN_FILENO, FIONREAD, &queued) == 0) {
        typedAhead_ = static_cast<std::size_t>(std::max(queued, 0));
    }
}

PosixTerminal::~PosixTerminal() {
    restore();
    for (int fd : {wakeRead_, wakeWrite_}) {
        if (fd >= 0) ::close(fd);
    }
}

TerminalSize PosixTerminal::size() const { return querySize().value_or(startSize_); }

void PosixTerminal::present(const TextWindow& window) {
    const std::string bytes = stream_.frame(window);
    if (!bytes.empty()) write(bytes);
    hand_back::noteMidLine(window.col() > 1);
}

// Answers are acted on as they come, keys as they are handed over.
InputEvent PosixTerminal::next(int timeoutMs) {
    for (;;) {
        const ByteStream::Step step = stream_.next(*this, timeoutMs);
        if (step.reply) {
            replied(*step.reply);
            continue;
        }
        if (step.input.kind == InputEvent::Kind::Key) decoded(step.input.key);
        if (step.input.kind == InputEvent::Kind::RedrawAll) stream_.startOver(size());
        return step.input;
    }
}

// The handshake's questions go out with the first bytes, in the same write.
void PosixTerminal::write(std::string_view bytes) {
    if (!question_.empty()) {
        std::string first = std::exchange(question_, {});
        writeAll(STDOUT_FILENO, first += bytes);
        return;
    }
    writeAll(STDOUT_FILENO, bytes);
}

void PosixTerminal::writeError(std::string_view text) { writeAll(STDERR_FILENO, text); }

void PosixTerminal::restore() { hand_back::endForGood(); }

// Only the first answer counts: the keyboard flags first say the terminal
// speaks the protocol; the device attributes first say it does not.
void PosixTerminal::replied(const TerminalReply& reply) {
    if (handshake_ != Handshake::Asked) return;
    handshake_ = Handshake::Answered;
    if (reply.kind != TerminalReply::Kind::KeyboardFlags) return;
    hand_back::pushKeyboardFlags();
    keyEvents_ = true;
}

// As the line mode would: to the terminal's foreground process group, which
// the program leads or belongs to when it reads keys.
void PosixTerminal::decoded(const Key& key) {
    if (!keyEvents_ || key.extended) return;
    const int sig = key.code == interruptKey_ ? SIGINT : key.code == quitKey_ ? SIGQUIT : 0;
    if (sig == 0) return;
    const pid_t group = ::tcgetpgrp(STDIN_FILENO);
    if (group <= 0 || ::kill(-group, sig) != 0) ::raise(sig);
}

void PosixTerminal::setTitle(std::string_view text) {
    const std::string bytes = ByteStream::titleBytes(text);
    write(bytes);
    hand_back::rememberTitle(bytes);
}

void PosixTerminal::takeWakeUps() {
    char drain[64];
    while (::read(wakeRead_, drain, sizeof drain) > 0) {
    }
}

bool PosixTerminal::fillBuffer(int timeoutMs, ByteEvent& event) {
    struct pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
    const nfds_t count = wakeRead_ >= 0 ? 2 : 1;
    const std::int64_t deadline = timeoutMs < 0 ? 0 : nowMs() + timeoutMs;
    for (;;) {
        int wait = -1;
        if (timeoutMs >= 0) wait = static_cast<int>(std::max<std::int64_t>(0, deadline - nowMs()));
        const int ready = ::poll(fds, count, wait);
        if (ready < 0) {
            if (errno == EINTR) continue;
            event.kind = ByteEvent::Kind::EndOfInput;
            return false;
        }
        if (ready == 0) {
            event.kind = ByteEvent::Kind::Timeout;
            return false;
        }
        if (count == 2 && (fds[1].revents & POLLIN)) {
            takeWakeUps();
            event.kind = ByteEvent::Kind::RedrawAll;
            return false;
        }
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) {
            const ssize_t n = ::read(STDIN_FILENO, buffer_, sizeof buffer_);
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (n <= 0) {
                event.kind = ByteEvent::Kind::EndOfInput;
                return false;
            }
            bufferStart_ = 0;
            bufferEnd_ = static_cast<std::size_t>(n);
            return true;
        }
    }
}

ByteEvent PosixTerminal::readByte(int timeoutMs) {
    ByteEvent event;
    if (bufferStart_ == bufferEnd_ && !fillBuffer(timeoutMs, event)) return event;
    event.kind = ByteEvent::Kind::Byte;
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
