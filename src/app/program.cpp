#include "app/program.hpp"

#include <exception>
#include <new>
#include <string_view>

#include "console/exit_status.hpp"
#include "console/failure.hpp"

namespace quadrelo {

namespace {

// Something that is not one of the program's own ways out: the terminal goes
// back all the same, with one line saying why the run ended. Nothing here
// needs memory, which may be what ran out; showing the last frame might, and
// is given up if it fails.
int endAfterFault(Console& con, std::string_view what, std::string_view detail = {}) {
    try {
        con.present();
    } catch (...) {
    }
    con.terminal().restore();
    for (std::string_view part : {std::string_view("quadrelo: "), what, detail, std::string_view("; quitting\n")}) {
        con.terminal().writeError(part);
    }
    return exit_status::kFault;
}

}  // namespace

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
        const int status = endRun(exit_status::kFailure);
        CON.terminal().writeError(failureReport(failure));
        return status;
    } catch (const EndOfInput&) {
        const int status = endRun(exit_status::kEndOfInput);
        CON.terminal().writeError("quadrelo: the keyboard input has ended; quitting\n");
        return status;
    } catch (const std::bad_alloc&) {
        return endAfterFault(CON, "out of memory");
    } catch (const std::exception& fault) {
        return endAfterFault(CON, "internal error: ", fault.what());
    } catch (...) {
        return endAfterFault(CON, "internal error");
    }
}

}  // namespace quadrelo
