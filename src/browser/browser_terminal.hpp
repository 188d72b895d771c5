#pragma once
// The browser: the program compiled to WebAssembly and shown in a page. The
// page draws the text window as one line of text per row (row_markup.hpp);
// its key events go through the key rules as raw key events
// (browser_key_event.hpp), and pasted text is typed as keys. The window takes
// the rows and columns that fit in the page at start-up.
//
// The program's loop is written as blocking reads: here each wait suspends
// the program (Asyncify) until the page has an event for it or the wait's
// time is up, so an idle page runs no timer at all. The page's own script
// (page.html) holds the listeners, the screen's rows and what the page says
// when the run ends.

#include <cstdint>
#include <deque>
#include <string_view>

#include "browser/browser_key_event.hpp"
#include "browser/row_markup.hpp"
#include "console/terminal.hpp"

namespace quadrelo {

class BrowserTerminal final : public Terminal {
public:
    BrowserTerminal();

    // The window keeps its start-up size; the page scrolls when it shrinks.
    TerminalSize size() const override { return {.columns = columns_, .rows = rows_}; }
    // Sends the page the rows that changed, and the cursor if it moved.
    void present(const TextWindow& window) override;
    // Ctrl+C reaching the program (no text was selected for a copy) ends the
    // run at once, as a terminal's interrupt does.
    InputEvent next(int timeoutMs) override;
    std::int64_t nowMs() override;
    std::uint32_t tickMs() override;
    void sleepMs(unsigned ms) override;
    void setTitle(std::string_view text) override;
    void writeError(std::string_view text) override;
    void restore() override;

private:
    bool takePageEvent();

    int columns_ = 80;
    int rows_ = 25;
    BrowserKeys keyEvents_;
    std::deque<Key> keys_;  // from events already taken
    RowMarks rowMarks_;
    int cursorColumn_ = 0;  // where the page's cursor was put last
    int cursorRow_ = 0;
    bool finished_ = false;
};

}  // namespace quadrelo
