#include "app/program.hpp"

namespace quadrelo {

void Program::SETMATRIXSIZE() {
    Frame frame(CHAIN, __func__);
    CON.writeLine("Zadaj rozmer matice (max 100)");
    MAX = INPUT.typedSigned();
    if (MAX > 100) MAX = 100;
    if (MAX < 0) MAX = 0;
}

void Program::SETWRITEFORMAT() {
    Frame frame(CHAIN, __func__);
    CON.writeLine("Zadajte ziadany pocet desatinych cislic");
    POINT = static_cast<std::uint8_t>(INPUT.typedUnsigned() & 0xFF);
}

void Program::LOADMATRIX(std::uint8_t M) {
    Frame frame(CHAIN, __func__);
    MATRIX* slot = M == 1 ? &MAT1 : M == 2 ? &MAT2 : M == 3 ? &MAT3 : nullptr;
    // The values are collected apart and put into the slot only after the
    // last one, so a failed read never leaves a half-entered matrix. Cells
    // outside the active area keep what the slot held.
    MATRIX LM = slot ? *slot : MATRIX{};
    for (std::uint32_t I = 1; I <= static_cast<std::uint32_t>(MAX); ++I) {
        const std::uint32_t columns = static_cast<std::uint32_t>(MAX + ISEQSYS());
        for (std::uint32_t J = 1; J <= columns; ++J) {
            if (J > static_cast<std::uint32_t>(MAX)) CON.TEXTCOLOR(GREEN);
            CON.writeUnsigned(I);
            CON.write(",");
            CON.writeUnsigned(J);
            CON.write(": ");
            CON.TEXTCOLOR(WHITE);
            LM(static_cast<int>(I), static_cast<int>(J)) = INPUT.typedReal();
            CON.writeLineEnd();
        }
    }
    if (slot) *slot = LM;
}

}  // namespace quadrelo
