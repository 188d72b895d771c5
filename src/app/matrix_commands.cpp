// The commands that transform the current matrix in place and show it before
// and after: scaling with rounding, transposition and the quarter turn.
#include "app/program.hpp"
#include "ops/rotation.hpp"
#include "ops/scaling.hpp"
#include "ops/transpose.hpp"

namespace quadrelo {

void Program::writeSeparator() {
    CON.write("\r\n");
    CON.write("~");
    CON.write("\r\n");
    CON.writeLineEnd();
}

void Program::MATRIXCOEFFMULTIPLY() {
    Frame frame(CHAIN, __func__);
    CON.writeLine("Zadaj koeficient nasobenia");
    const double K = INPUT.typedReal();
    WRITEMATRIX(false, MAT1);
    writeSeparator();
    scaleActive(MAT1, MAX, ISEQSYS(), K);
    WRITEMATRIX(true, MAT1);
}

void Program::TRANSPOSEMATRIX() {
    Frame frame(CHAIN, __func__);
    WRITEMATRIX(false, MAT1);
    writeSeparator();
    transposeActive(MAT1, MAX, ISEQSYS());
    WRITEMATRIX(true, MAT1);
}

void Program::ROTATEMATRIX() {
    Frame frame(CHAIN, __func__);
    // Every unrecognised key asks again, and each such ask shows the finished
    // matrix once more with its own wait when the turn is done. Counting the
    // asks instead of nesting calls keeps that behaviour without letting a
    // held-down key grow the stack.
    std::uint64_t unrecognised = 0;
    for (;;) {
        CON.writeLine("Rotacia matice -> L/R?");
        const std::uint8_t ROTATION = CON.READKEY();
        if (ROTATION == 'r' || ROTATION == 'R' || ROTATION == 'l' || ROTATION == 'L') {
            WRITEMATRIX(false, MAT1);
            CON.writeLine("~");
            if (ROTATION == 'r' || ROTATION == 'R') {
                rotateClockwise(MAT1, MAX);
            } else {
                rotateCounterclockwise(MAT1, MAX);
            }
            break;
        }
        ++unrecognised;
    }
    for (std::uint64_t shown = 0; shown <= unrecognised; ++shown) WRITEMATRIX(true, MAT1);
}

}  // namespace quadrelo
