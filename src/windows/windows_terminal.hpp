#pragma once
// The Windows console: keys read as the console's key records and decoded by
// the key rules, frames written cell by cell (character and attribute, the
// window's own attribute byte being the console's), the text window taken
// from the console window's visible area at start-up and its colours from the
// console's own attribute. Every way out hands the console
// back as it was found: input and output modes, the cursor's size and
// visibility, the colours, the title; the window keeps its text. Ctrl+C,
// Ctrl+Break, closing the console window, logoff and shutdown hand it back
// too, then end the program as the console's default handling would have.
//
// When standard input is not a console (keys from a pipe or a file), its
// bytes go through the terminal key decoder, as on Unix; when standard output
// is not one, it takes the renderer's bytes.

#include <windows.h>

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "console/byte_stream.hpp"
#include "console/terminal.hpp"
#include "keys/key_event.hpp"
#include "windows/windows_cell_frame.hpp"
#include "windows/windows_piped_input.hpp"

namespace quadrelo {

class WindowsTerminal final : public Terminal, private Pipe {
public:
    WindowsTerminal();
    ~WindowsTerminal() override;
    WindowsTerminal(const WindowsTerminal&) = delete;
    WindowsTerminal& operator=(const WindowsTerminal&) = delete;

    TerminalSize size() const override;
    std::uint8_t startAttribute() const override { return startAttribute_; }
    void present(const TextWindow& window) override;
    InputEvent next(int timeoutMs) override;
    std::int64_t nowMs() override;
    std::uint32_t tickMs() override;
    void sleepMs(unsigned ms) override;
    void setTitle(std::string_view text) override;
    void writeError(std::string_view text) override;
    void restore() override;

private:
    void drawCells(const TextWindow& window);
    InputEvent readRecords(int timeoutMs);
    DWORD waitForInput(std::int64_t deadline, int timeoutMs);
    void take(const INPUT_RECORD& record);
    bool sizeChanged();
    void placeArea(const CONSOLE_SCREEN_BUFFER_INFO& info);
    // The pipe or file the keys come from when they do not come from the console.
    std::optional<std::size_t> waiting() override;
    std::size_t read(char* to, std::size_t size) override;

    HANDLE input_;
    bool keysFromConsole_ = false;
    int columns_ = 80;
    int rows_ = 25;
    // The screen buffer's and the console window's sizes last seen.
    COORD bufferSize_{};
    int shownColumns_ = 80;
    int shownRows_ = 25;
    // The buffer cell where the window's top-left cell goes: the visible
    // area's corner at start-up, moved only as far as a smaller buffer needs.
    COORD origin_{};
    CellFrame frame_;
    std::vector<CHAR_INFO> cells_;  // one frame's block
    wchar_t glyphs_[256] = {};      // each character byte as the console shows it
    COORD cursor_{-1, -1};          // where the console's cursor was put last
    std::uint8_t startAttribute_ = 0x07;
    KeyRules rules_;
    std::deque<Key> keys_;         // decoded from records already read
    bool resizeReported_ = false;  // a buffer-size record came
    // The bytes of a screen or keys that are no console.
    ByteStream stream_{TerminalSize{}, false};
    PipedBytes pipedBytes_{*this};
};

}  // namespace quadrelo
