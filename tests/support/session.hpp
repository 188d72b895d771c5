#pragma once
// Runs the real program against a FakeTerminal and gives the screen it left.

#include <memory>
#include <string>
#include <vector>

#include "app/program.hpp"
#include "support/fake_terminal.hpp"

namespace quadrelo::testing {

struct Session {
    explicit Session(int columns = 80, int rows = 25) : terminal(columns, rows), console(terminal) {
        program = std::make_unique<Program>(console);
    }
    // Runs until the script ends (or the program ends) and returns the status.
    int run() { return status = program->run(); }

    const TextWindow& window() const { return console.window(); }
    std::string row(int r) const;
    // The rows with trailing blanks removed, and trailing empty rows dropped.
    std::vector<std::string> screen() const;
    // The attribute of every character in row r from column c on, for `length` cells.
    std::vector<std::uint8_t> attrs(int r, int c, int length) const;

    FakeTerminal terminal;
    Console console;
    std::unique_ptr<Program> program;
    int status = -1;
};

// Attribute byte for text colour fg on background bg.
constexpr std::uint8_t attrOf(int fg, int bg = 0) { return static_cast<std::uint8_t>((bg << 4) | fg); }

}  // namespace quadrelo::testing
