#include "app/program.hpp"

namespace quadrelo {

void Program::FINISH() {
    Frame frame(CHAIN, "FINISH");
    CON.TEXTCOLOR(YELLOW);
    CON.writeLine("Nazdar :)");
    CON.DELAY(2000);
    throw ProgramExit{0};
}

}  // namespace quadrelo
