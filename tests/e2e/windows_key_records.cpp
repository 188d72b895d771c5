// Key records end to end: starts quadrelo.exe on a console of its own, writes
// key records into that console's input as a keyboard would, and reads the
// screen back through the console's own services.
//   - The console starts yellow on blue: the first clearing of the screen
//     keeps the console's blue background under white text (attribute 0x1F).
//   - Left Alt held over keypad 9, 8 types "b" (98): matrix entry opens.
//   - Sixteen elements typed on the main row and keypad Enter fill it, and
//     "d" shows them.
//   - Left Alt with main-row 1 is extended 120, "x": the farewell, status 0.
// Usage: quadrelo_key_records PATH-TO-quadrelo.exe; status 0 when all held.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr WORD kAltScan = 56;
constexpr WORD kEnterScan = 28;
constexpr WORD kKeypadScan[10] = {82, 79, 80, 81, 75, 76, 77, 71, 72, 73};
constexpr WORD kMainRowScan[10] = {11, 2, 3, 4, 5, 6, 7, 8, 9, 10};

INPUT_RECORD key(bool down, WORD vk, WORD scan, wchar_t ch, DWORD state) {
    INPUT_RECORD r{};
    r.EventType = KEY_EVENT;
    r.Event.KeyEvent.bKeyDown = down;
    r.Event.KeyEvent.wRepeatCount = 1;
    r.Event.KeyEvent.wVirtualKeyCode = vk;
    r.Event.KeyEvent.wVirtualScanCode = scan;
    r.Event.KeyEvent.uChar.UnicodeChar = ch;
    r.Event.KeyEvent.dwControlKeyState = state;
    return r;
}

void tap(std::vector<INPUT_RECORD>& records, WORD vk, WORD scan, wchar_t ch, DWORD state) {
    records.push_back(key(true, vk, scan, ch, state));
    records.push_back(key(false, vk, scan, ch, state));
}

void send(HANDLE input, const std::vector<INPUT_RECORD>& records) {
    DWORD written = 0;
    WriteConsoleInputW(input, records.data(), static_cast<DWORD>(records.size()), &written);
}

std::wstring screen(HANDLE output) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(output, &info)) return {};
    const DWORD size = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
    std::wstring text(size, L' ');
    DWORD read = 0;
    ReadConsoleOutputCharacterW(output, text.data(), size, {0, 0}, &read);
    text.resize(read);
    return text;
}

// Polls the screen for a text: this is a test's wait, at most a minute, as a
// loaded machine may take that long to start a console of its own.
bool waitFor(HANDLE output, const wchar_t* text) {
    for (int i = 0; i < 1200; ++i) {
        if (screen(output).find(text) != std::wstring::npos) return true;
        Sleep(50);
    }
    std::fwprintf(stderr, L"FAIL: \"%ls\" never showed; the screen:\n%ls\n", text, screen(output).c_str());
    return false;
}

// The attribute of the visible window's bottom-right cell, which the menu
// leaves as the first clearing made it.
bool expectLastCellAttribute(HANDLE output, WORD expected) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(output, &info);
    WORD attribute = 0;
    DWORD read = 0;
    ReadConsoleOutputAttribute(output, &attribute, 1, {info.srWindow.Right, info.srWindow.Bottom}, &read);
    if (attribute == expected) return true;
    std::fprintf(stderr, "FAIL: the cleared screen's attribute is %#x, expected %#x\n", attribute, expected);
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: quadrelo_key_records PATH-TO-quadrelo.exe\n", stderr);
        return 2;
    }
    std::string command = std::string("\"") + argv[1] + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USEFILLATTRIBUTE;
    startup.dwFillAttribute = FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_INTENSITY | BACKGROUND_BLUE;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr, nullptr,
                        &startup, &process)) {
        std::fprintf(stderr, "FAIL: cannot start %s (%lu)\n", argv[1], GetLastError());
        return 1;
    }
    // The child's console becomes this program's, to write into and read from.
    FreeConsole();
    // Wine makes the new console's window first, which a loaded machine may
    // take a while to do; the same minute as every other wait here.
    bool attached = false;
    for (int i = 0; i < 1200 && !(attached = AttachConsole(process.dwProcessId)); ++i) Sleep(50);
    if (!attached) {
        std::fprintf(stderr, "FAIL: cannot attach to the program's console (%lu)\n", GetLastError());
        TerminateProcess(process.hProcess, 1);
        return 1;
    }
    HANDLE input = CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
    HANDLE output = CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    bool ok = waitFor(output, L"x) Koniec");
    ok = ok && expectLastCellAttribute(output, FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE | FOREGROUND_INTENSITY |
                                                   BACKGROUND_BLUE);

    std::vector<INPUT_RECORD> alt98{key(true, VK_MENU, kAltScan, 0, LEFT_ALT_PRESSED | NUMLOCK_ON)};
    tap(alt98, VK_NUMPAD9, kKeypadScan[9], 0, LEFT_ALT_PRESSED | NUMLOCK_ON);
    tap(alt98, VK_NUMPAD8, kKeypadScan[8], 0, LEFT_ALT_PRESSED | NUMLOCK_ON);
    alt98.push_back(key(false, VK_MENU, kAltScan, L'b', NUMLOCK_ON));
    send(input, alt98);
    ok = ok && waitFor(output, L"1,1: ");

    std::vector<INPUT_RECORD> elements;
    for (int i = 0; i < 16; ++i) {
        tap(elements, '7', kMainRowScan[7], L'7', NUMLOCK_ON);
        tap(elements, VK_RETURN, kEnterScan, L'\r', NUMLOCK_ON | ENHANCED_KEY);
    }
    // Back at the menu, "d" shows the matrix the keys typed, and a key ends it.
    tap(elements, 'D', 32, L'd', NUMLOCK_ON);
    send(input, elements);
    ok = ok && waitFor(output, L"    7.00     7.00     7.00     7.00");
    std::vector<INPUT_RECORD> space;
    tap(space, VK_SPACE, 57, L' ', NUMLOCK_ON);
    send(input, space);
    ok = ok && waitFor(output, L"x) Koniec");

    std::vector<INPUT_RECORD> altOne{key(true, VK_MENU, kAltScan, 0, LEFT_ALT_PRESSED)};
    tap(altOne, '1', kMainRowScan[1], L'1', LEFT_ALT_PRESSED);
    altOne.push_back(key(false, VK_MENU, kAltScan, 0, 0));
    send(input, altOne);
    ok = ok && waitFor(output, L"Nazdar :)");

    DWORD status = 1;
    if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0) {
        std::fputs("FAIL: the program did not end\n", stderr);
        TerminateProcess(process.hProcess, 1);
        ok = false;
    }
    GetExitCodeProcess(process.hProcess, &status);
    if (status != 0) {
        std::fprintf(stderr, "FAIL: exit status %lu, expected 0\n", status);
        ok = false;
    }
    std::puts(ok ? "1 passed, 0 failed" : "0 passed, 1 failed");
    return ok ? 0 : 1;
}
