/*
 * Draws the menu screen and runs the command picked from it. MENU shows the matrix size MAX, the
 * decimals POINT and the equation mode EQSYS (green when on, red when off), then the command list.
 * It reads one key into SEL and hands it to dispatch. Program::run calls MENU in an endless loop,
 * so every command returns to a freshly cleared and redrawn menu, and the run ends only when
 * FINISH throws or the input fails.
 */
#include "app/program.hpp"

namespace quadrelo {

namespace {

constexpr const char* kCommands[] = {
    "a) Zadaj velkost matice",
    "b) Zadaj maticu",
    "c) Generuj maticu",
    "d) Vypis maticu",
    "e) Nasobenie matice koeficientom",
    "f) Transponovanie matice",
    "g) Rotacia matice",
    "h) Slimak",
    "i) Sucet dvoch matic",
    "j) Sucin dvoch matic",
    "k) Riesit sustavu gaussovou eliminacnou metodou",
    "",
    "y) Prepnut na sustavu rovnic",
    "z) Zmenit format vypisu",
    "",
    "x) Koniec",
};

}  // namespace

void Program::MENU() {
    Frame frame(CHAIN, __func__);
    CON.CLRSCR();
    CON.TEXTCOLOR(YELLOW);
    CON.write("Velkost matice: ");
    CON.TEXTBACKGROUND(WHITE);
    CON.TEXTCOLOR(BLUE);
    CON.write(" ");
    CON.writeSigned(MAX);
    CON.write(" ");
    CON.writeLineEnd();
    CON.TEXTCOLOR(YELLOW);
    CON.TEXTBACKGROUND(BLACK);
    CON.write("Pocet desatinych miest:");
    CON.TEXTBACKGROUND(WHITE);
    CON.TEXTCOLOR(BLUE);
    CON.write(" ");
    CON.writeUnsigned(POINT);
    CON.write(" ");
    CON.writeLineEnd();
    CON.TEXTBACKGROUND(BLACK);
    CON.TEXTCOLOR(EQSYS ? GREEN : RED);
    CON.write("Sustava rovnic: ");
    CON.writeBoolean(EQSYS);
    CON.writeLineEnd();
    CON.writeLineEnd();
    CON.TEXTCOLOR(WHITE);
    for (const char* line : kCommands) CON.writeLine(line);
    // SEL is the shared state dispatch reads, so it must be set before the call below.
    SEL = CON.READKEY();
    CON.writeLineEnd();
    dispatch();
}

void Program::dispatch() {
    // Only lowercase keys match, so 'A' goes to the default case and just redraws.
    switch (SEL) {
        case 'a': SETMATRIXSIZE(); break;
        case 'b': LOADMATRIX(1); break;
        case 'c': GENERATEMATRIX(1); break;
        case 'd': WRITEMATRIX(true, MAT1); break;
        case 'e': MATRIXCOEFFMULTIPLY(); break;
        case 'f': TRANSPOSEMATRIX(); break;
        case 'g': ROTATEMATRIX(); break;
        case 'h': GENERATESNAIL(); break;
        case 'i': MATRIXSUM(MAT1, MAT2, MAT3); break;
        case 'j': MATRIXMULTIPLY(); break;
        case 'k': SYSEQSOLVE(); break;
        // FINISH is declared noreturn, so this case never falls through into the 'y' toggle.
        case 'x': FINISH();
        case 'y': EQSYS = !EQSYS; break;
        case 'z': SETWRITEFORMAT(); break;
        default: break;  // a key that selects nothing only redraws the menu
    }
}

}  // namespace quadrelo
