/*
 * Counts the bytes ncurses sends to draw a sequence of text windows on a pseudo-terminal of a
 * given size. PtyCounter opens the pty in raw mode and runs a reader thread that tallies every
 * byte arriving on the master side. ncursesBytes points an ncurses screen at the slave side and
 * copies each window into stdscr cell by cell, with one colour pair per attribute byte. It
 * refreshes after each window, so ncurses sends what its own comparison finds changed. It takes a
 * count with settle() before and after drawing and returns the difference; without ncursesw it
 * returns nothing.
 */
#include "ncurses_peer.hpp"

#ifdef QUADRELO_HAVE_NCURSES

#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <condition_variable>
#include <cstdio>
#include <cwchar>
#include <mutex>
#include <thread>

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <ncursesw/curses.h>

#include "screen/escapes.hpp"
#include "screen/glyphs.hpp"

namespace quadrelo::bench {

namespace {

// Counts what arrives on the pty's master side. A NUL byte, which ncurses
// never sends to this terminal type, marks a point in the stream: after it
// arrives, everything written before it has been counted.
class PtyCounter {
public:
    // When openpty fails, slave_ stays -1, no reader thread starts, and ok() reports false.
    PtyCounter(int columns, int rows) {
        struct winsize size {};
        size.ws_col = static_cast<unsigned short>(columns);
        size.ws_row = static_cast<unsigned short>(rows);
        if (::openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) return;
        struct termios t {};
        ::tcgetattr(slave_, &t);
        ::cfmakeraw(&t);  // every byte as it was written, no CR added
        ::tcsetattr(slave_, TCSANOW, &t);
        reader_ = std::thread([this] { readAll(); });
    }
    // Closing the slave first makes the reader's read on the master fail, so readAll returns and
    // the thread can be joined. ncursesBytes has already closed its duplicated descriptors by
    // then; only after the join is the master closed.
    ~PtyCounter() {
        if (slave_ >= 0) ::close(slave_);
        if (reader_.joinable()) reader_.join();
        if (master_ >= 0) ::close(master_);
    }
    bool ok() const { return slave_ >= 0; }
    int slave() const { return slave_; }
    // The bytes counted once everything written so far has arrived.
    std::size_t settle() {
        std::unique_lock lock(mutex_);
        // Each call waits for one more mark than the call before it; the second settle, for
        // example, waits until the reader has counted two NULs.
        const std::size_t want = ++marksSent_;
        lock.unlock();
        const char mark = '\0';
        [[maybe_unused]] const ssize_t n = ::write(slave_, &mark, 1);
        lock.lock();
        // The predicate also covers a notification that came before this wait began, or one that
        // brought no new mark.
        arrived_.wait(lock, [&] { return marks_ >= want; });
        return bytes_;
    }

private:
    void readAll() {
        char buffer[8192];
        for (;;) {
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            // End of file or an error, as when the slave side is closed, ends the reader thread.
            if (n <= 0) return;
            std::lock_guard lock(mutex_);
            for (ssize_t i = 0; i < n; ++i) {
                // NULs are only marks and are kept out of the byte count.
                if (buffer[i] == '\0') ++marks_;
                else ++bytes_;
            }
            arrived_.notify_all();
        }
    }
    int master_ = -1;
    int slave_ = -1;
    std::thread reader_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::size_t bytes_ = 0;
    std::size_t marks_ = 0;
    std::size_t marksSent_ = 0;
};

// xterm's colour numbers for an attribute byte: the text colour, bright from
// 8 on, and the background, bright with bit 7.
short foreground(std::uint8_t attr) { return static_cast<short>(esc::ansiColour(attr & 7) + (attr & 8 ? 8 : 0)); }
short background(std::uint8_t attr) { return static_cast<short>(esc::ansiColour((attr >> 4) & 7) + (attr & 0x80 ? 8 : 0)); }

// Turns a cell's character into one wide character, the first one decoded from its glyph text in
// the locale set by ncursesBytes. out starts as a space and keeps that value when mbrtowc stores
// nothing.
wchar_t wide(std::uint8_t ch) {
    const std::string_view bytes = glyph(ch);
    std::mbstate_t state{};
    wchar_t out = L' ';
    std::mbrtowc(&out, bytes.data(), bytes.size(), &state);
    return out;
}

}  // namespace

std::optional<std::size_t> ncursesBytes(const std::vector<TextWindow>& windows, int columns, int rows) {
    // wide() needs a UTF-8 locale to decode glyph text, and ncursesw needs it to send wide
    // characters.
    std::setlocale(LC_ALL, "C.UTF-8");
    PtyCounter pty(columns, rows);
    if (!pty.ok()) return std::nullopt;
    // Each FILE gets its own duplicate of the slave, so fclose never closes slave_, which
    // PtyCounter owns.
    FILE* out = ::fdopen(::dup(pty.slave()), "w");
    FILE* in = ::fdopen(::dup(pty.slave()), "r");
    SCREEN* screen = newterm("xterm-256color", out, in);
    if (!screen) {
        std::fclose(out);
        std::fclose(in);
        return std::nullopt;
    }
    start_color();
    raw();
    noecho();
    nonl();
    idlok(stdscr, TRUE);
    // One colour pair per attribute byte.
    for (int attr = 0; attr < 256; ++attr) init_pair(static_cast<short>(attr + 1), foreground(static_cast<std::uint8_t>(attr)), background(static_cast<std::uint8_t>(attr)));
    // Anything ncurses wrote during set-up is counted by this point, so it drops out of the
    // difference.
    const std::size_t before = pty.settle();
    std::vector<cchar_t> row;
    for (const TextWindow& w : windows) {
        // Cells beyond the pty's size are left out, and a smaller window leaves the rest of stdscr
        // as the previous window had it.
        const int cols = std::min(columns, w.width());
        row.resize(static_cast<std::size_t>(cols));
        for (int r = 1; r <= std::min(rows, w.height()); ++r) {
            for (int c = 1; c <= cols; ++c) {
                const Cell& cell = w.at(c, r);
                const wchar_t text[2] = {wide(cell.ch), L'\0'};
                // The pair number is attr + 1, matching the pairs made above; curses keeps pair 0
                // as its fixed default.
                setcchar(&row[static_cast<std::size_t>(c - 1)], text, A_NORMAL, static_cast<short>(cell.attr + 1), nullptr);
            }
            // Curses rows and columns start at 0, the window's at 1.
            mvadd_wchnstr(r - 1, 0, row.data(), cols);
        }
        // The cursor goes where the window has it, so the refresh also sends any cursor movement.
        move(w.row() - 1, w.col() - 1);
        refresh();
    }
    const std::size_t after = pty.settle();
    endwin();
    delscreen(screen);
    std::fclose(out);
    std::fclose(in);
    // Only the bytes written between the two marks are counted: the refreshes of all windows.
    return after - before;
}

}  // namespace quadrelo::bench

#else

namespace quadrelo::bench {

std::optional<std::size_t> ncursesBytes(const std::vector<TextWindow>&, int, int) { return std::nullopt; }

}  // namespace quadrelo::bench

#endif
