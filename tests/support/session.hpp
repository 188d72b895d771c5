#pragma once
// Runs the real program against a FakeTerminal and gives the screen it left.

#include <memory>
#include <string>
#include <vector>

#include "app/program.hpp"
#include "support/fake_terminal.hpp"
#include "support/matrix_rows.hpp"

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
    // What the last command wrote: the rows below the menu's empty line
    // (row 22 on), trimmed like screen().
    std::vector<std::string> commandOutput() const;

    FakeTerminal terminal;
    Console console;
    std::unique_ptr<Program> program;
    int status = -1;
};

// A session in a window tall enough that a command's output never scrolls.
inline std::unique_ptr<Session> tallSession() { return std::make_unique<Session>(80, 120); }

// The settings a test starts from, made before the run as the menu would
// have made them: size, decimals, equation-system mode and MAT1's top-left rows.
struct Preset {
    int size = 4;
    int decimals = 2;
    bool equations = false;
    MatrixRows mat1 = {};
};

// A tall session (see tallSession) with the preset applied.
std::unique_ptr<Session> presetSession(const Preset& preset);

// The first row of a command's output in a session whose menu is drawn from row 1.
inline constexpr int kOutputRow = 22;

}  // namespace quadrelo::testing
