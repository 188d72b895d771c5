#pragma once
// The console services every procedure uses: the text window with its colours
// and writes, the key read with its pending second code, the line editor, the
// pause and the title. Writes land in the window at once; the terminal is
// brought up to date before every wait for a key, every pause and every exit.

#include <cstdint>
#include <string>
#include <string_view>

#include "console/terminal.hpp"
#include "screen/text_window.hpp"

namespace quadrelo {

// Palette indices the program uses.
enum Colour : std::uint8_t {
    BLACK = 0,
    BLUE = 1,
    GREEN = 2,
    RED = 4,
    LIGHTGRAY = 7,
    YELLOW = 14,
    WHITE = 15,
};

inline constexpr std::string_view kLineEnd = "\r\n";

class Console {
public:
    explicit Console(Terminal& terminal);

    TextWindow& window() { return window_; }
    const TextWindow& window() const { return window_; }
    Terminal& terminal() { return terminal_; }

    void TEXTCOLOR(std::uint8_t c) { window_.textColor(c); }
    void TEXTBACKGROUND(std::uint8_t c) { window_.textBackground(c); }
    void CLRSCR() { window_.clear(); }

    void write(std::string_view text) { window_.write(text); }
    void writeLine(std::string_view text);
    void writeLineEnd() { window_.write(kLineEnd); }
    void writeSigned(std::int64_t value);
    void writeUnsigned(std::uint64_t value);
    void writeBoolean(bool value) { window_.write(value ? "TRUE" : "FALSE"); }

    // One key without echo; an extended key reads as 0, then its code.
    std::uint8_t READKEY();
    // A typed line through the line editor, ending with CR LF.
    std::string readLine();
    void DELAY(unsigned ms);
    void setTitle(std::string_view text);

    // Brings the terminal up to date with the window.
    void present();

private:
    Key waitForKey();

    Terminal& terminal_;
    TextWindow window_;
    bool pending_ = false;
    std::uint8_t pendingCode_ = 0;
};

}  // namespace quadrelo
