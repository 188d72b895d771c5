#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

#include "app/command_line.hpp"
#include "app/platform_terminal.hpp"
#include "app/program.hpp"
#include "matrix/x87_control.hpp"

int main(int argc, char** argv) {
    quadrelo::x87::useExtendedPrecision();
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const quadrelo::Launch start = quadrelo::launch(
        arguments, {.inputIsTerminal = quadrelo::inputIsTerminal(), .outputIsTerminal = quadrelo::outputIsTerminal()});
    if (!start.runsProgram) {
        std::fputs(start.output.c_str(), stdout);
        std::fputs(start.error.c_str(), stderr);
        return start.status;
    }
    // The program hands the terminal back on each of its ways out; the
    // terminal does it itself should anything get past that.
    quadrelo::PlatformTerminal terminal;
    quadrelo::Console console(terminal);
    auto program = std::make_unique<quadrelo::Program>(console);
    return program->run();
}
