#include <memory>

#include "app/program.hpp"
#include "console/posix_terminal.hpp"

int main() {
    quadrelo::PosixTerminal terminal;
    quadrelo::Console console(terminal);
    auto program = std::make_unique<quadrelo::Program>(console);
    return terminal.finish(program->run());
}
