#pragma once
// The real terminal: standard input in raw mode, frames to standard output,
// the window size from the tty, and the terminal handed back exactly as it
// was found on every way out (exit, failure, end of input, an exception, Ctrl+C,
// SIGTERM, SIGHUP, SIGQUIT, and the faults SIGABRT, SIGSEGV, SIGBUS, SIGFPE,
// SIGILL, which then end the program as they would have), while stopped
// (SIGTSTP), and taken again on SIGCONT. After the end the shell continues on
// a fresh line. Keys typed ahead, before the start or during the farewell
// pause, are never thrown away.
//
// Terminals that speak the keyboard protocol are asked at start-up, and told
// to report raw key events once they answer; the keys then decoded are those
// of a PC keyboard. Nothing waits for the answer: keys typed before it are
// read as the legacy bytes they are.
//
// Raw mode here: no echo, no line mode, no flow control (Ctrl+S and Ctrl+Q
// are keys), no suspend or literal-next characters (Ctrl+Z, Ctrl+Y, Ctrl+V are
// keys), CR stays CR; the interrupt keys keep their default effect.

#include <string>

#include "console/byte_stream.hpp"
#include "console/terminal.hpp"

struct termios;

namespace quadrelo {

class PosixTerminal final : public Terminal, public ByteSource {
public:
    PosixTerminal();
    ~PosixTerminal() override;
    PosixTerminal(const PosixTerminal&) = delete;
    PosixTerminal& operator=(const PosixTerminal&) = delete;

    TerminalSize size() const override;
    void present(const TextWindow& window) override;
    InputEvent next(int timeoutMs) override;
    std::int64_t nowMs() override;
    std::uint32_t tickMs() override;
    void sleepMs(unsigned ms) override;
    void setTitle(std::string_view text) override;
    void writeError(std::string_view text) override;
    // Hands the terminal back for good: keyboard flags, modes, colours,
    // cursor, title, and the signals to what handled them before the program.
    void restore() override;

    // The terminal's own side, which the frames and keys above go through.
    // Sends bytes (a frame goes in one call).
    void write(std::string_view bytes);
    ByteEvent readByte(int timeoutMs) override;
    // The answer to the keyboard protocol's question.
    void replied(const TerminalReply& reply);
    // A key about to be handed to the program: a terminal that reports raw
    // key events sends the interrupt keys as keys too, which its line mode
    // would have turned into signals; they are sent here instead.
    void decoded(const Key& key);

private:
    bool fillBuffer(int timeoutMs, ByteEvent& event);
    void countTypedAhead(const struct termios& original);
    void takeWakeUps();

    // The wake-up pipe: a resize or a continue interrupts the key wait.
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    // The handshake's questions, sent with the first bytes written; the
    // terminal speaks the keyboard protocol if it answers the first before
    // the second.
    std::string question_;
    enum class Handshake { NotAsked, Asked, Answered };
    Handshake handshake_ = Handshake::NotAsked;
    bool keyEvents_ = false;  // the terminal reports raw key events
    // The keys the terminal's line mode turns into an interrupt and a quit.
    int interruptKey_ = -1;
    int quitKey_ = -1;

    TerminalSize startSize_;
    ByteStream stream_;
    static constexpr std::size_t kBufferSize = 4096;
    char buffer_[kBufferSize];
    std::size_t bufferStart_ = 0;
    std::size_t bufferEnd_ = 0;
    std::size_t typedAhead_ = 0;  // bytes still to read that were typed before the start
};

}  // namespace quadrelo
