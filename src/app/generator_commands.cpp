/*
 * Fills matrices for the generator commands, either with random values or with a spiral, over the
 * MAX-sized area widened by ISEQSYS(), then shows MAT1. REQUEST2NDMATRIX gets a second operand by
 * generating or typing it, and then sets SCNDMAT.
 */
#include "app/program.hpp"
#include "matrix/bounded_draw.hpp"
#include "matrix/spiral.hpp"

namespace quadrelo {

void Program::GENERATEMATRIX(std::uint8_t M) {
    Frame frame(CHAIN, __func__);
    std::uint8_t MUL = 0;
    for (;;) {
        CON.writeLine("1) Generovat od (-)n po n");
        CON.writeLine("2) Generovat od    0 po n");
        SEL = CON.READKEY();
        if (SEL == '2') { MUL = 1; break; }
        if (SEL == '1') { MUL = 2; break; }
    }
    CON.writeLine("Zadaj \"n\".");
    // Only the low byte of the typed number is kept, read as signed, e.g. 300 gives 44 and 200
    // gives -56.
    const auto N = static_cast<std::int8_t>(static_cast<std::uint8_t>(INPUT.typedSigned() & 0xFF));
    const std::int8_t B = SEL == '2' ? 0 : N;
    MATRIX& target = M == 1 ? MAT1 : M == 2 ? MAT2 : MAT3;
    fillRandom(target, MAX, ISEQSYS(), RANDOM, MUL * N + 1, B);
    WRITEMATRIX(true, MAT1);
}

void Program::GENERATESNAIL() {
    Frame frame(CHAIN, __func__);
    fillSpiral(MAT1, MAX, ISEQSYS());
    WRITEMATRIX(true, MAT1);
}

void Program::REQUEST2NDMATRIX() {
    Frame frame(CHAIN, __func__);
    CON.writeLine("Potrebujem 2. maticu. Chces generovat, alebo zadat manualne?");
    CON.writeLine("1. Generovat maticu");
    CON.writeLine("2. Zadat maticu");
    SEL = CON.READKEY();
    if (SEL == '1') {
        GENERATEMATRIX(2);
    } else {
        LOADMATRIX(2);
    }
    SCNDMAT = true;
}

}  // namespace quadrelo
