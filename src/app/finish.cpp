#include "app/program.hpp"

namespace quadrelo {

void Program::FINISH() {
    Frame frame(CHAIN, __func__);
    CON.TEXTCOLOR(YELLOW);
    CON.writeLine("Nazdar :)");
    CON.DELAY(2000);
    throw ProgramExit{0};
}

}  // namespace quadrelo
