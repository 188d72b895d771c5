// The whole program: its real menu loop against the in-memory terminal, fed
// arbitrary key bytes in bursts, in a window of a size the input picks. The
// terminal's output is replayed on a small terminal emulator, which must see
// the cursor stay inside the window and nothing written outside it, and end
// showing exactly the program's window. A run may end only by the exit key
// (status 0, after the farewell pause), by the failure report (status 217)
// or by the end of the input (status 1), and it hands the terminal back.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "app/program.hpp"
#include "console/console.hpp"
#include "fuzz_support.hpp"
#include "support/fake_terminal.hpp"
#include "support/vt_screen.hpp"

namespace {

// Enough for a few commands with their prompts and typed numbers; longer runs
// only repeat what shorter ones reach, and the program's largest commands are
// slow under the sanitizers.
constexpr std::size_t kMaxKeyBytes = 400;

[[noreturn]] void fail(const char* what) { quadrelo::fuzzing::fail("program", what); }

void check(bool condition, const char* what) {
    if (!condition) fail(what);
}

using quadrelo::fuzzing::takeByte;

// Bursts of 1..8 bytes: the bytes of a burst arrive together, and the user
// pauses between two bursts (long enough for a lone Escape to be a key).
void feedKeys(quadrelo::testing::FakeTerminal& terminal, std::string_view in) {
    std::size_t typed = 0;
    while (!in.empty() && typed < kMaxKeyBytes) {
        const std::size_t length = std::min<std::size_t>(takeByte(in) % 8 + 1, in.size());
        const std::string_view burst = in.substr(0, length);
        terminal.keys(burst);
        typed += burst.size();
        in.remove_prefix(length);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view in(reinterpret_cast<const char*>(data), size);
    const int columns = takeByte(in) % 160 + 1;
    const int rows = takeByte(in) % 60 + 1;

    quadrelo::testing::FakeTerminal terminal(columns, rows);
    feedKeys(terminal, in);
    quadrelo::Console console(terminal);
    auto program = std::make_unique<quadrelo::Program>(console);
    const int status = program->run();

    check(terminal.restored == 1, "the terminal was not handed back exactly once");
    if (status == 0) {
        // The exit key may also come as an extended key whose code is that of
        // "x" (Alt+1), so the typed bytes need not hold an "x".
        check(terminal.slept >= 2000, "a clean exit without the farewell pause");
        check(terminal.errors.empty(), "a clean exit wrote to the error stream");
    } else if (status == 217) {
        check(terminal.errors.find("EInOutError") != std::string::npos, "status 217 without the failure report");
    } else {
        check(status == 1, "the run ended with an unknown status");
        check(terminal.errors.find("input has ended") != std::string::npos, "status 1 without the end of input");
    }

    const quadrelo::TextWindow& window = console.window();
    check(window.col() >= 1 && window.col() <= window.width(), "window cursor column outside the window");
    check(window.row() >= 1 && window.row() <= window.height(), "window cursor row outside the window");

    quadrelo::testing::VtScreen screen(columns, rows);
    screen.feed(terminal.output);
    if (!screen.unexpected.empty()) {
        std::fprintf(stderr, "terminal saw: %.200s\n", screen.unexpected.c_str());
        fail("the output moved the cursor or wrote outside the window, or sent an unknown sequence");
    }
    check(screen.shows(window), "the terminal does not show the program's window");
    return 0;
}
