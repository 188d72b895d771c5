#include "app/program.hpp"
#include "numbers/real_text.hpp"

namespace quadrelo {

namespace {

// Green above zero, red below, white otherwise: both zeros and a value that
// is not a number (which is neither above nor below zero) are white.
std::uint8_t colourOf(double v) {
    if (v > 0) return GREEN;
    if (v < 0) return RED;
    return WHITE;
}

}  // namespace

void Program::WRITEMATRIX(bool WAIT, const MATRIX& WMAT) {
    Frame frame(CHAIN, __func__);
    std::string text;
    for (int I = 1; I <= MAX; ++I) {
        const int columns = MAX + ISEQSYS();
        for (int J = 1; J <= columns; ++J) {
            CON.TEXTCOLOR(YELLOW);
            if (J > MAX) CON.write("|  ");
            const double v = WMAT(I, J);
            CON.TEXTCOLOR(colourOf(v));
            text.clear();
            appendFixedText(text, v, 8, POINT);
            CON.write(text);
            CON.write(" ");
        }
        CON.writeLineEnd();
    }
    CON.TEXTCOLOR(WHITE);
    if (WAIT) CON.READKEY();
}

}  // namespace quadrelo
