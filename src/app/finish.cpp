/*
 * Prints the yellow farewell, waits 2000 ms, then throws ProgramExit carrying the farewell status.
 */
#include "app/program.hpp"
#include "console/exit_status.hpp"

namespace quadrelo {

void Program::FINISH() {
    Frame frame(CHAIN, __func__);
    CON.TEXTCOLOR(YELLOW);
    CON.writeLine("Nazdar :)");
    CON.DELAY(2000);
    throw ProgramExit{exit_status::kFarewell};
}

}  // namespace quadrelo
