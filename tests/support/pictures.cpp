#include "support/pictures.hpp"

#include <initializer_list>
#include <string_view>

#include "support/session.hpp"
#include "support/svg_screen.hpp"

namespace quadrelo::testing {
namespace {

// The terminal as a user starts the program in it: 80 columns, and rows
// enough for the menu and the result below it, so nothing has scrolled away.
constexpr int kColumns = 80;

// Runs the program on the key chunks (each typed after a pause) and draws
// what the terminal shows once they are used up.
Picture picture(std::string file, int rows, std::initializer_list<std::string_view> chunks) {
    Session session(kColumns, rows);
    for (std::string_view chunk : chunks) session.terminal.keys(chunk);
    session.run();
    VtScreen screen(kColumns, rows);
    screen.feed(session.terminal.output);
    return {std::move(file), svgOf(screen)};
}

}  // namespace

std::vector<Picture> programPictures() {
    return {
        // The menu in equation-system mode, two decimals.
        picture("menu.svg", 21, {"y"}),
        // A 5 x 5 matrix of random integers from -9 to 9 (generating shows it
        // and waits for a key), then shown in colour.
        picture("matrix.svg", 28, {"a", "5\r", "c", "1", "9\r", " ", "d"}),
        // 2x + y + z = 7, x + 3y + 2z = 13, x + y + 3z = 12, typed and solved.
        picture("solved.svg", 34, {"y", "a", "3\r", "b", "2\r", "1\r", "1\r", "7\r", "1\r", "3\r", "2\r", "13\r", "1\r",
                               "1\r", "3\r", "12\r", "k"}),
    };
}

}  // namespace quadrelo::testing
