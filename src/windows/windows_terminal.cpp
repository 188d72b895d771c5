#include "windows/windows_terminal.hpp"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "console/standard_streams.hpp"
#include "screen/escapes.hpp"
#include "screen/glyphs.hpp"
#include "windows/windows_key_record.hpp"

namespace quadrelo {

namespace {

// What the console looked like before the program took it, to be given back.
// The control handler runs on a thread of its own that the system starts, and
// can reach nothing else, so this is the one piece of process-wide state; it
// belongs to the single WindowsTerminal of the process. The lock keeps a
// frame and the hand-back from interleaving.
struct ConsoleState {
    SRWLOCK lock = SRWLOCK_INIT;
    HANDLE output = INVALID_HANDLE_VALUE;
    HANDLE input = INVALID_HANDLE_VALUE;
    bool screenIsConsole = false;
    bool keysFromConsole = false;
    DWORD inputMode = 0;
    WORD attributes = 0x07;
    CONSOLE_CURSOR_INFO cursor{};
    bool haveCursor = false;
    wchar_t title[1024] = {};
    bool haveTitle = false;
    bool titleChanged = false;
    bool midLine = false;   // the shell must start on a fresh line
    bool finished = false;  // handed back for good: nothing is written any more
};
ConsoleState console;

struct Locked {
    Locked() { AcquireSRWLockExclusive(&console.lock); }
    ~Locked() { ReleaseSRWLockExclusive(&console.lock); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
};

// Key records only: no line mode, no echo, no mouse; Ctrl+C stays a control
// event, and size changes are reported. The extended flags (quick edit,
// insert) are left as they are.
DWORD keyInputMode(DWORD mode) {
    mode &= ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_MOUSE_INPUT |
                                ENABLE_VIRTUAL_TERMINAL_INPUT | ENABLE_EXTENDED_FLAGS);
    return mode | ENABLE_PROCESSED_INPUT | ENABLE_WINDOW_INPUT;
}

void writeWide(HANDLE handle, std::string_view utf8) {
    if (utf8.empty()) return;
    const int size = static_cast<int>(utf8.size());
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), size);
    const wchar_t* at = wide.data();
    DWORD left = static_cast<DWORD>(std::max(length, 0));
    while (left > 0) {
        DWORD done = 0;
        if (!WriteConsoleW(handle, at, left, &done, nullptr) || done == 0) return;
        at += done;
        left -= done;
    }
}

void writeBytes(HANDLE handle, std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD done = 0;
        const DWORD size = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        if (!WriteFile(handle, bytes.data(), size, &done, nullptr) || done == 0) return;
        bytes.remove_prefix(done);
    }
}

// Text for the screen: wide characters to a console (whatever its code
// page), the bytes themselves to a file or a pipe.
void writeScreen(std::string_view text) {
    if (console.screenIsConsole) writeWide(console.output, text);
    else writeBytes(console.output, text);
}

void handBack() {
    Locked locked;
    if (console.finished) return;
    console.finished = true;
    if (console.screenIsConsole) {
        SetConsoleTextAttribute(console.output, console.attributes);
        if (console.haveCursor) SetConsoleCursorInfo(console.output, &console.cursor);
        if (console.midLine) writeScreen("\r\n");
    } else {
        writeScreen(esc::kResetColours);
        if (console.midLine) writeScreen("\r\n");
    }
    if (console.keysFromConsole) SetConsoleMode(console.input, console.inputMode);
    if (console.haveTitle && console.titleChanged) SetConsoleTitleW(console.title);
}

// Ctrl+C, Ctrl+Break, the console window closing, logoff, shutdown: the
// console goes back, then the program ends as the system's own handling ends
// it, with STATUS_CONTROL_C_EXIT. Ending it here rather than leaving that to
// the next handler keeps the status the same on every console host: Wine's
// default handling ends an interrupted program with status 0, as if it had
// said farewell.
BOOL WINAPI onControlEvent(DWORD) {
    handBack();
    ExitProcess(static_cast<UINT>(STATUS_CONTROL_C_EXIT));
}

// The size of the console window: the part of the buffer it shows.
int shownColumns(const CONSOLE_SCREEN_BUFFER_INFO& info) { return info.srWindow.Right - info.srWindow.Left + 1; }
int shownRows(const CONSOLE_SCREEN_BUFFER_INFO& info) { return info.srWindow.Bottom - info.srWindow.Top + 1; }

bool visibleArea(int& columns, int& rows) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!console.screenIsConsole || !GetConsoleScreenBufferInfo(console.output, &info)) return false;
    columns = shownColumns(info);
    rows = shownRows(info);
    return columns > 0 && rows > 0;
}

bool isConsole(HANDLE handle) {
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode);
}

void takeOver() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (console.screenIsConsole && GetConsoleScreenBufferInfo(console.output, &info)) console.attributes = info.wAttributes;
    console.haveCursor = console.screenIsConsole && GetConsoleCursorInfo(console.output, &console.cursor);
    console.haveTitle = GetConsoleTitleW(console.title, static_cast<DWORD>(std::size(console.title))) > 0 ||
                        GetLastError() == ERROR_SUCCESS;
    // The handler first: an interrupt in between must not leave the modes behind.
    SetConsoleCtrlHandler(onControlEvent, TRUE);
    if (console.keysFromConsole && GetConsoleMode(console.input, &console.inputMode)) {
        SetConsoleMode(console.input, keyInputMode(console.inputMode));
    }
}

}  // namespace

bool inputIsTerminal() { return isConsole(GetStdHandle(STD_INPUT_HANDLE)); }
bool outputIsTerminal() { return isConsole(GetStdHandle(STD_OUTPUT_HANDLE)); }

WindowsTerminal::WindowsTerminal() : input_(GetStdHandle(STD_INPUT_HANDLE)) {
    console.output = GetStdHandle(STD_OUTPUT_HANDLE);
    console.input = input_;
    console.screenIsConsole = isConsole(console.output);
    console.keysFromConsole = keysFromConsole_ = isConsole(input_);
    takeOver();
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (console.screenIsConsole && GetConsoleScreenBufferInfo(console.output, &info)) {
        columns_ = shownColumns_ = shownColumns(info);
        rows_ = shownRows_ = shownRows(info);
        origin_ = {info.srWindow.Left, info.srWindow.Top};
        placeArea(info);
    }
    stream_.startOver({.columns = columns_, .rows = rows_});
    startAttribute_ = static_cast<std::uint8_t>(console.attributes & 0xFF);
    for (int ch = 0; ch < 256; ++ch) {
        const std::string_view utf8 = glyph(static_cast<std::uint8_t>(ch));
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &glyphs_[ch], 1);
    }
}

// The buffer may have become too small to hold the window at its origin:
// the origin moves back as far as that needs, and the cells that still do
// not fit are left to the view.
void WindowsTerminal::placeArea(const CONSOLE_SCREEN_BUFFER_INFO& info) {
    bufferSize_ = info.dwSize;
    origin_.X = static_cast<SHORT>(std::clamp<int>(origin_.X, 0, std::max(0, info.dwSize.X - columns_)));
    origin_.Y = static_cast<SHORT>(std::clamp<int>(origin_.Y, 0, std::max(0, info.dwSize.Y - rows_)));
    frame_.resize(info.dwSize.X - origin_.X, info.dwSize.Y - origin_.Y);
    cursor_ = {-1, -1};
}

WindowsTerminal::~WindowsTerminal() { restore(); }

TerminalSize WindowsTerminal::size() const {
    TerminalSize size{.columns = columns_, .rows = rows_};
    int columns = 0;
    int rows = 0;
    if (visibleArea(columns, rows)) size = {.columns = columns, .rows = rows};
    return size;
}

// A console is written cell by cell; a file or a pipe takes the bytes a
// terminal would.
void WindowsTerminal::present(const TextWindow& window) {
    if (console.screenIsConsole) {
        drawCells(window);
    } else {
        const std::string bytes = stream_.frame(window);
        Locked locked;
        if (!console.finished && !bytes.empty()) writeScreen(bytes);
    }
    Locked locked;
    console.midLine = window.col() > 1;
}

void WindowsTerminal::drawCells(const TextWindow& window) {
    Locked locked;
    if (console.finished) return;
    const CellBlock block = frame_.frame(window);
    if (block.rows() > 0) {
        cells_.resize(static_cast<std::size_t>(block.columns()) * static_cast<std::size_t>(block.rows()));
        CHAR_INFO* to = cells_.data();
        for (int r = block.top; r <= block.bottom; ++r) {
            for (int c = block.left; c <= block.right; ++c, ++to) {
                const Cell& cell = window.at(c, r);
                to->Char.UnicodeChar = glyphs_[cell.ch];
                to->Attributes = cell.attr;
            }
        }
        SMALL_RECT area{static_cast<SHORT>(origin_.X + block.toColumn), static_cast<SHORT>(origin_.Y + block.toRow),
                        static_cast<SHORT>(origin_.X + block.toColumn + block.columns() - 1),
                        static_cast<SHORT>(origin_.Y + block.toRow + block.rows() - 1)};
        WriteConsoleOutputW(console.output, cells_.data(),
                            {static_cast<SHORT>(block.columns()), static_cast<SHORT>(block.rows())}, {0, 0}, &area);
    }
    const COORD cursor{static_cast<SHORT>(origin_.X + frame_.cursorColumn(window)),
                       static_cast<SHORT>(origin_.Y + frame_.cursorRow(window))};
    if (cursor.X != cursor_.X || cursor.Y != cursor_.Y) {
        SetConsoleCursorPosition(console.output, cursor);
        cursor_ = cursor;
    }
}

void WindowsTerminal::writeError(std::string_view text) { writeBytes(GetStdHandle(STD_ERROR_HANDLE), text); }

void WindowsTerminal::restore() {
    handBack();
    SetConsoleCtrlHandler(onControlEvent, FALSE);
}

void WindowsTerminal::setTitle(std::string_view text) {
    std::wstring wide(text.begin(), text.end());  // the title is plain ASCII
    Locked locked;
    if (console.finished) return;
    console.titleChanged = SetConsoleTitleW(wide.c_str()) != 0;
}

// The console window or its buffer changed size since it was last looked
// at: the text window keeps its size, and the console shows the part that
// fits, the one with the cursor.
bool WindowsTerminal::sizeChanged() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!console.screenIsConsole || !GetConsoleScreenBufferInfo(console.output, &info)) return false;
    const int cols = shownColumns(info);
    const int rows = shownRows(info);
    if (cols == shownColumns_ && rows == shownRows_ && info.dwSize.X == bufferSize_.X && info.dwSize.Y == bufferSize_.Y) {
        return false;
    }
    shownColumns_ = cols;
    shownRows_ = rows;
    placeArea(info);
    return true;
}

InputEvent WindowsTerminal::next(int timeoutMs) {
    if (!keysFromConsole_) return stream_.nextInput(pipedBytes_, timeoutMs);
    const InputEvent event = readRecords(timeoutMs);
    if (event.kind == InputEvent::Kind::RedrawAll) stream_.startOver(size());
    return event;
}

// Waits on the input handle itself, never on a clock: WAIT_OBJECT_0 when
// records came, WAIT_TIMEOUT once the deadline (if any) has passed.
DWORD WindowsTerminal::waitForInput(std::int64_t deadline, int timeoutMs) {
    DWORD wait = INFINITE;
    if (timeoutMs >= 0) wait = static_cast<DWORD>(std::max<std::int64_t>(0, deadline - nowMs()));
    return WaitForSingleObject(input_, wait);
}

InputEvent WindowsTerminal::readRecords(int timeoutMs) {
    InputEvent event;
    const std::int64_t deadline = nowMs() + std::max(timeoutMs, 0);
    while (keys_.empty()) {
        if (std::exchange(resizeReported_, false) && sizeChanged()) {
            event.kind = InputEvent::Kind::RedrawAll;
            return event;
        }
        DWORD queued = 0;
        if (!GetNumberOfConsoleInputEvents(input_, &queued)) {
            event.kind = InputEvent::Kind::EndOfInput;
            return event;
        }
        if (queued == 0) {
            const DWORD woken = waitForInput(deadline, timeoutMs);
            if (woken == WAIT_TIMEOUT) return event;
            if (woken != WAIT_OBJECT_0) {
                event.kind = InputEvent::Kind::EndOfInput;
                return event;
            }
            continue;
        }
        std::array<INPUT_RECORD, 64> records{};
        DWORD count = 0;
        if (!ReadConsoleInputW(input_, records.data(), static_cast<DWORD>(records.size()), &count)) {
            event.kind = InputEvent::Kind::EndOfInput;
            return event;
        }
        for (DWORD i = 0; i < count; ++i) take(records[i]);
    }
    event.kind = InputEvent::Kind::Key;
    event.key = keys_.front();
    keys_.pop_front();
    return event;
}

// Key records go through the key rules; every other record (mouse, focus,
// menu) gives nothing, but for a buffer-size record, after which
// sizeChanged() compares the sizes themselves. (A console window that
// shrinks over a larger buffer reports nothing: the console itself keeps the
// cursor in view there.)
void WindowsTerminal::take(const INPUT_RECORD& record) {
    if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) resizeReported_ = true;
    if (record.EventType != KEY_EVENT) return;
    const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
    const ConsoleKeyRecord copy{.keyDown = key.bKeyDown != 0,
                                .repeatCount = key.wRepeatCount,
                                .virtualKeyCode = key.wVirtualKeyCode,
                                .virtualScanCode = key.wVirtualScanCode,
                                .character = static_cast<char16_t>(key.uChar.UnicodeChar),
                                .controlKeyState = key.dwControlKeyState};
    translateRecord(rules_, copy, keys_);
}

std::optional<std::size_t> WindowsTerminal::waiting() {
    DWORD available = 0;
    if (!PeekNamedPipe(input_, nullptr, 0, nullptr, &available, nullptr)) return std::nullopt;
    return available;
}

std::size_t WindowsTerminal::read(char* to, std::size_t size) {
    DWORD count = 0;
    if (!ReadFile(input_, to, static_cast<DWORD>(size), &count, nullptr)) return 0;
    return count;
}

std::int64_t WindowsTerminal::nowMs() { return static_cast<std::int64_t>(GetTickCount64()); }

std::uint32_t WindowsTerminal::tickMs() { return GetTickCount(); }

void WindowsTerminal::sleepMs(unsigned ms) { Sleep(ms); }

}  // namespace quadrelo
