#include "app/program.hpp"

#include "console/failure.hpp"

namespace quadrelo {

Program::Program(Console& console)
    : CON(console), INPUT([&console] { return console.readLine(); }, CHAIN) {}

void Program::startUp() {
    CON.setTitle(kWindowTitle);
    RANDOM.seed(CON.terminal().tickMs());
    CON.TEXTCOLOR(WHITE);
}

int Program::endRun(int status) {
    CON.present();
    CON.terminal().restore();
    return status;
}

int Program::run() {
    try {
        Frame frame(CHAIN, "main");
        startUp();
        for (;;) MENU();
    } catch (const ProgramExit& exit) {
        return endRun(exit.status);
    } catch (const RunFailure& failure) {
        const int status = endRun(kFailureExitStatus);
        CON.terminal().writeError(failureReport(failure));
        return status;
    } catch (const EndOfInput&) {
        const int status = endRun(1);
        CON.terminal().writeError("quadrelo: the keyboard input has ended; quitting\n");
        return status;
    }
}

}  // namespace quadrelo
