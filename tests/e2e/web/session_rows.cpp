// The rows a key script leaves on the session tests' in-memory terminal, as
// the page's markup: the page's rows, after the same keys, must be the same.
// Usage: quadrelo_session_rows COLUMNS ROWS KEYS (the keys as the bytes a
// terminal sends, Enter as CR).
#include <cstdio>
#include <cstdlib>

#include "browser/row_markup.hpp"
#include "support/session.hpp"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: quadrelo_session_rows COLUMNS ROWS KEYS\n", stderr);
        return 2;
    }
    quadrelo::testing::Session session(std::atoi(argv[1]), std::atoi(argv[2]));
    session.terminal.keys(argv[3]);
    session.run();
    for (int row = 1; row <= session.window().height(); ++row) {
        std::printf("%s\n", quadrelo::rowMarkup(session.window(), row).c_str());
    }
    return 0;
}
