#include "browser/browser_terminal.hpp"

#include <emscripten.h>

#include <array>
#include <string>

#include "browser/row_markup.hpp"
#include "console/exit_status.hpp"
#include "console/standard_streams.hpp"

namespace quadrelo {
namespace {

// The page's side of each call: `Module.page`, made by the page's script for
// each run.
EM_JS(void, page_start, (int faultStatus, const char* style, int styleLength, int columns), {
    Module.page.start({faultStatus: faultStatus, style: UTF8ToString(style, styleLength), columns: columns});
});
EM_JS(int, page_columns, (), { return Module.page.columns(); });
EM_JS(int, page_rows, (), { return Module.page.rows(); });
EM_JS(void, page_set_row, (int row, const char* markup, int length),
      { Module.page.setRow(row, UTF8ToString(markup, length)); });
EM_JS(void, page_set_cursor, (int column, int row), { Module.page.setCursor(column, row); });
EM_JS(void, page_set_title, (const char* text, int length), { Module.page.setTitle(UTF8ToString(text, length)); });
EM_JS(void, page_write_error, (const char* text, int length),
      { Module.page.writeError(UTF8ToString(text, length)); });
EM_JS(unsigned, page_tick, (), { return Date.now() >>> 0; });
// The page's events wait in its queue as the browser hands them over, or as
// objects of their shape: each field is read here by the browser's own name
// for it, so that the page and the program share no numbering of their own.
// Takes the next event as the one the calls below read; false when none is
// waiting.
EM_JS(bool, page_take_event, (), {
    Module.pageEvent = Module.page.shift();
    return Module.pageEvent !== undefined;
});
EM_JS(void, page_event_string, (const char* name, char* out, int size),
      { stringToUTF8(String(Module.pageEvent[UTF8ToString(name)] || ""), out, size); });
EM_JS(bool, page_event_flag, (const char* name), { return Boolean(Module.pageEvent[UTF8ToString(name)]); });
EM_JS(bool, page_event_modifier, (const char* name), {
    const e = Module.pageEvent;
    return typeof e.getModifierState === 'function' && e.getModifierState(UTF8ToString(name));
});
// A text field's length in code points, and its code points.
EM_JS(int, page_event_length, (const char* name),
      { return Array.from(String(Module.pageEvent[UTF8ToString(name)] || "")).length; });
EM_JS(void, page_event_text, (const char* name, char32_t* out), {
    Array.from(String(Module.pageEvent[UTF8ToString(name)] || ""))
        .forEach((ch, i) => { HEAPU32[(out >> 2) + i] = ch.codePointAt(0); });
});
// Suspends the program until an event is waiting (1) or, unless timeoutMs is
// negative, the time is up (0).
EM_ASYNC_JS(int, page_wait, (int timeoutMs), { return await Module.page.wait(timeoutMs); });

// The columns the page makes room for, shrinking its text down to a size
// still easy to read: the menu's widest line and the cursor after it.
constexpr int kWantedColumns = 48;

std::string eventString(const char* name) {
    std::array<char, 32> out{};
    page_event_string(name, out.data(), static_cast<int>(out.size()));
    return out.data();
}

std::u32string eventText(const char* name) {
    std::u32string text(static_cast<std::size_t>(page_event_length(name)), U'\0');
    page_event_text(name, text.data());
    return text;
}

constexpr Key kCtrlC{false, 3};

}  // namespace

// The page is no terminal: keys come from its events and the screen is the
// window itself, so the program runs as it does at a console.
bool inputIsTerminal() { return true; }
bool outputIsTerminal() { return true; }

BrowserTerminal::BrowserTerminal() {
    const std::string style = paletteStyle();
    page_start(exit_status::kFault, style.data(), static_cast<int>(style.size()), kWantedColumns);
    columns_ = page_columns();
    rows_ = page_rows();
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
// page has none waiting. Keys go down and up as the browser's key events
// ("keydown", "keyup"); pasted text comes as "paste", and text an on-screen
// keyboard committed as "input", each with its text as `data`.
bool BrowserTerminal::takePageEvent() {
    if (!page_take_event()) return false;
    const std::string type = eventString("type");
    if (type == "paste") {
        appendPastedKeys(eventText("data"), keys_);
    } else if (type == "input") {
        keyEvents_.typeText(eventText("data"), keys_);
    } else if (type == "keydown" || type == "keyup") {
        const std::string code = eventString("code");
        const std::u32string key = eventText("key");
        const BrowserKeyEvent event{.down = type == "keydown",
                                    .repeat = page_event_flag("repeat"),
                                    .code = code,
                                    .key = key,
                                    .shift = page_event_flag("shiftKey"),
                                    .ctrl = page_event_flag("ctrlKey"),
                                    .alt = page_event_flag("altKey") || page_event_modifier("AltGraph")};
        keyEvents_.translate(event, keys_);
    }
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
