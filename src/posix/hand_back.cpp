#include "posix/hand_back.hpp"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <iterator>

#include "posix/write_all.hpp"
#include "screen/escapes.hpp"

namespace quadrelo::hand_back {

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
constexpr std::size_t kHandlingCount = std::size(kHandlings);

// Room for the title request: the program's title and the bytes around it.
constexpr std::size_t kTitleCapacity = 160;
// The fault handlers' own stack, for a fault that comes from an exhausted one.
constexpr std::size_t kAltStackSize = 64 * 1024;

// The changes, in the order the program makes them.
enum Change : std::sig_atomic_t { Signals, RawMode, Screen, KeyboardFlags, kChangeKinds };

// Written by the program with the signals held off, read by the handlers.
struct Record {
    volatile std::sig_atomic_t made[kChangeKinds] = {};
    volatile std::sig_atomic_t count = 0;
    // The terminal's changes are undone for a stop, until the continue.
    volatile std::sig_atomic_t stopped = false;
    volatile std::sig_atomic_t midLine = false;
    volatile std::sig_atomic_t wakeFd = -1;
    struct termios original {};
    struct termios rawMode {};
    char title[kTitleCapacity] = {};
    volatile std::sig_atomic_t titleLength = 0;
    // What the process did with each handled signal before, given back at the end.
    struct sigaction previous[kHandlingCount] = {};
    stack_t previousAltStack{};
    bool altStackSet = false;
    alignas(16) char altStack[kAltStackSize] = {};
};
Record record;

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

void send(std::string_view bytes) { writeAll(STDOUT_FILENO, bytes); }

// Holds off every handled signal while the record changes.
class HeldSignals {
public:
    HeldSignals() {
        sigset_t handled;
        sigemptyset(&handled);
        for (const Handling& h : kHandlings) sigaddset(&handled, h.sig);
        ::sigprocmask(SIG_BLOCK, &handled, &before_);
    }
    ~HeldSignals() { ::sigprocmask(SIG_SETMASK, &before_, nullptr); }
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;

private:
    sigset_t before_;
};

void recordMade(Change change) {
    record.made[record.count] = change;
    record.count = record.count + 1;
}

bool isMade(Change change) {
    for (std::sig_atomic_t i = 0; i < record.count; ++i) {
        if (record.made[i] == change) return true;
    }
    return false;
}

// At the end of the run the shell's next line must not start after text of
// the program's; a stop leaves the cursor where it is, as the window is shown
// again on continuing. Keys typed meanwhile stay queued (TCSADRAIN, never
// TCSAFLUSH): they belong to whatever reads next.
void undo(std::sig_atomic_t change, bool ending) {
    switch (change) {
        case KeyboardFlags:
            send(esc::kPopKeyboardFlags);
            break;
        case Screen:
            send({kRestoreBytes.data(), kRestoreBytes.size()});
            if (ending && record.midLine) send(kFreshLine);
            break;
        case RawMode:
            ::tcsetattr(STDIN_FILENO, TCSADRAIN, &record.original);
            break;
        default:
            break;
    }
}

// After a continue: the shell may have changed the modes while the program
// was stopped, so they are set again even if they look like ours.
void redo(std::sig_atomic_t change) {
    switch (change) {
        case RawMode:
            ::tcsetattr(STDIN_FILENO, TCSADRAIN, &record.rawMode);
            break;
        case Screen:
            send({record.title, static_cast<std::size_t>(record.titleLength)});
            break;
        case KeyboardFlags:
            send(esc::kPushKeyboardFlags);
            break;
        default:
            break;
    }
}

// Gives the terminal back, the last change first; the signal handling stays.
void giveTerminalBack(bool ending) {
    if (record.stopped) return;
    for (std::sig_atomic_t i = record.count; i-- > 0;) undo(record.made[i], ending);
    record.stopped = true;
}

void retakeTerminal() {
    if (!record.stopped) return;
    for (std::sig_atomic_t i = 0; i < record.count; ++i) redo(record.made[i]);
    record.stopped = false;
}

void wake() {
    if (record.wakeFd < 0) return;
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(record.wakeFd, &byte, 1);
    errno = saved;
}

// Interrupts, hang-ups and faults alike: hand the terminal back, then end
// as the signal would have ended the program.
void onEndingSignal(int sig) {
    giveTerminalBack(true);
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

void installHandler(int sig, void (*handler)(int), bool onAltStack = false, struct sigaction* previous = nullptr) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | (onAltStack ? SA_ONSTACK : 0);
    ::sigaction(sig, &action, previous);
}

void onStop(int) {
    const int saved = errno;
    giveTerminalBack(false);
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
    retakeTerminal();
    wake();
    errno = saved;
}

void onContinue(int) {
    const int saved = errno;
    retakeTerminal();
    wake();
    errno = saved;
}

void onResize(int) { wake(); }

void giveSignalsBack() {
    for (std::size_t i = 0; i < kHandlingCount; ++i) ::sigaction(kHandlings[i].sig, &record.previous[i], nullptr);
    if (record.altStackSet) ::sigaltstack(&record.previousAltStack, nullptr);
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

}  // namespace

void handleSignals(int wakeFd) {
    const HeldSignals held;
    if (isMade(Signals)) return;
    record.wakeFd = wakeFd;
    stack_t stack{};
    stack.ss_sp = record.altStack;
    stack.ss_size = sizeof record.altStack;
    record.altStackSet = ::sigaltstack(&stack, &record.previousAltStack) == 0;
    for (std::size_t i = 0; i < kHandlingCount; ++i) {
        const Handling& h = kHandlings[i];
        installHandler(h.sig, h.handler, h.onAltStack, &record.previous[i]);
    }
    recordMade(Signals);
}

void enterRawMode(const struct termios& original) {
    const HeldSignals held;
    if (isMade(RawMode)) return;
    record.original = original;
    record.rawMode = makeRaw(original);
    ::tcsetattr(STDIN_FILENO, TCSADRAIN, &record.rawMode);
    recordMade(RawMode);
}

void showScreen() {
    const HeldSignals held;
    if (!isMade(Screen)) recordMade(Screen);
}

void rememberTitle(std::string_view bytes) {
    if (bytes.size() > sizeof record.title) return;
    const HeldSignals held;
    std::memcpy(record.title, bytes.data(), bytes.size());
    record.titleLength = static_cast<std::sig_atomic_t>(bytes.size());
}

void pushKeyboardFlags() {
    const HeldSignals held;
    if (isMade(KeyboardFlags) || record.count == 0) return;
    send(esc::kPushKeyboardFlags);
    recordMade(KeyboardFlags);
}

void noteMidLine(bool midLine) { record.midLine = midLine; }

void endForGood() {
    const HeldSignals held;
    if (record.count == 0) return;
    giveTerminalBack(true);
    if (isMade(Signals)) giveSignalsBack();
    record.count = 0;
    record.stopped = false;
}

}  // namespace quadrelo::hand_back
