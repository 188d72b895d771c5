#include "browser/browser_terminal.hpp"

#include <emscripten.h>

#include <array>
#include <string>

#include "console/exit_status.hpp"
#include "console/standard_streams.hpp"

namespace quadrelo {
namespace {

// The page's side of each call: `Module.page`, made by the page's script for
// each run.
EM_JS(int, page_columns, (), { return Module.page.columns(); });
EM_JS(int, page_rows, (), { return Module.page.rows(); });
EM_JS(void, page_set_row, (int row, const char* markup, int length),
      { Module.page.setRow(row, UTF8ToString(markup, length)); });
EM_JS(void, page_set_cursor, (int column, int row), { Module.page.setCursor(column, row); });
EM_JS(void, page_set_title, (const char* text, int length), { Module.page.setTitle(UTF8ToString(text, length)); });
EM_JS(void, page_write_error, (const char* text, int length),
      { Module.page.writeError(UTF8ToString(text, length)); });
EM_JS(unsigned, page_tick, (), { return Date.now() >>> 0; });
// The next event's text length in code points, or -1 when none is waiting.
EM_JS(int, page_next_event_length, (), { return Module.page.nextEventLength(); });
// Takes the next event: its kind (1 key down, 2 key up, 3 paste) and flags
// into `fields`, its `code` into `code`, its text into `text`.
EM_JS(void, page_take_event, (int* fields, char* code, int codeSize, char32_t* text), {
    const e = Module.page.shift();
    [e.kind, e.repeat, e.shift, e.ctrl, e.alt].forEach((value, i) => { HEAP32[(fields >> 2) + i] = value ? value : 0; });
    stringToUTF8(e.code, code, codeSize);
    e.text.forEach((point, i) => { HEAPU32[(text >> 2) + i] = point; });
});
// Tells the page the status a fault of the program ends it with.
EM_JS(void, page_set_fault_status, (int status), { Module.page.setFaultStatus(status); });
// Suspends the program until an event is waiting (1) or, unless timeoutMs is
// negative, the time is up (0).
EM_ASYNC_JS(int, page_wait, (int timeoutMs), { return await Module.page.wait(timeoutMs); });

enum EventKind : int { kKeyDown = 1, kKeyUp = 2, kPaste = 3 };
enum Field : std::size_t { kKind, kRepeat, kShift, kCtrl, kAlt, kFieldCount };

constexpr Key kCtrlC{false, 3};

}  // namespace

// The page is no terminal: keys come from its events and the screen is the
// window itself, so the program runs as it does at a console.
bool inputIsTerminal() { return true; }
bool outputIsTerminal() { return true; }

BrowserTerminal::BrowserTerminal() : columns_(page_columns()), rows_(page_rows()) {
    page_set_fault_status(exit_status::kFault);
}

void BrowserTerminal::present(const TextWindow& window) {
    if (finished_) return;
    for (const int row : rowMarks_.changed(window)) {
        const std::string markup = rowMarkup(window, row);
        page_set_row(row, markup.data(), static_cast<int>(markup.size()));
    }
    if (window.col() != cursorColumn_ || window.row() != cursorRow_) {
        cursorColumn_ = window.col();
        cursorRow_ = window.row();
        page_set_cursor(cursorColumn_, cursorRow_);
    }
}

// One event from the page, turned into the keys it types; false when the
// page has none waiting.
bool BrowserTerminal::takePageEvent() {
    const int length = page_next_event_length();
    if (length < 0) return false;
    std::array<int, kFieldCount> fields{};
    std::array<char, 32> code{};
    std::u32string text(static_cast<std::size_t>(length), U'\0');
    page_take_event(fields.data(), code.data(), static_cast<int>(code.size()), text.data());
    if (fields[kKind] == kPaste) {
        appendPastedKeys(text, keys_);
        return true;
    }
    const BrowserKeyEvent event{.down = fields[kKind] == kKeyDown,
                                .repeat = fields[kRepeat] != 0,
                                .code = code.data(),
                                .key = text,
                                .shift = fields[kShift] != 0,
                                .ctrl = fields[kCtrl] != 0,
                                .alt = fields[kAlt] != 0};
    keyEvents_.translate(event, keys_);
    return true;
}

InputEvent BrowserTerminal::next(int timeoutMs) {
    InputEvent event;
    while (keys_.empty()) {
        if (takePageEvent()) continue;
        if (timeoutMs == 0 || page_wait(timeoutMs) == 0) return event;  // a Timeout
    }
    event.kind = InputEvent::Kind::Key;
    event.key = keys_.front();
    keys_.pop_front();
    if (event.key == kCtrlC) {
        restore();
        emscripten_force_exit(exit_status::kInterrupted);
    }
    return event;
}

std::int64_t BrowserTerminal::nowMs() { return static_cast<std::int64_t>(emscripten_get_now()); }

std::uint32_t BrowserTerminal::tickMs() { return page_tick(); }

void BrowserTerminal::sleepMs(unsigned ms) { emscripten_sleep(ms); }

void BrowserTerminal::restore() { finished_ = true; }

void BrowserTerminal::setTitle(std::string_view text) { page_set_title(text.data(), static_cast<int>(text.size())); }

void BrowserTerminal::writeError(std::string_view text) { page_write_error(text.data(), static_cast<int>(text.size())); }

}  // namespace quadrelo
