// The commands that combine the current matrix with the second one, and the
// linear-system solver.
#include "app/program.hpp"
#include "numbers/real_text.hpp"
#include "ops/solver.hpp"
#include "ops/sum_product.hpp"

namespace quadrelo {

namespace {

void writeOperator(Console& con, const char* op) {
    con.TEXTCOLOR(YELLOW);
    con.writeLine(op);
    con.TEXTCOLOR(WHITE);
}

}  // namespace

// MAT1, the operator, MAT2, "=" and the result, one below the other; one key
// ends the whole display.
void Program::showOperation(const char* op, const MATRIX& result) {
    WRITEMATRIX(false, MAT1);
    writeOperator(CON, op);
    WRITEMATRIX(false, MAT2);
    writeOperator(CON, "=");
    WRITEMATRIX(true, result);
}

void Program::MATRIXSUM(const MATRIX& M1, const MATRIX& M2, MATRIX& M3) {
    Frame frame(CHAIN, __func__);
    if (!SCNDMAT) REQUEST2NDMATRIX();
    addActive(M1, M2, M3, MAX, ISEQSYS());
    showOperation("+", M3);
    MAT1 = M3;
}

void Program::MATRIXMULTIPLY() {
    Frame frame(CHAIN, __func__);
    if (!SCNDMAT) REQUEST2NDMATRIX();
    multiplySquare(MAT1, MAT2, MAT3, MAX);
    showOperation("*", MAT3);
    MAT1 = MAT3;
}

void Program::SYSEQSOLVE() {
    Frame frame(CHAIN, __func__);
    if (!EQSYS) {
        CON.writeLine("Nie je nastavena sustava rovnic!");
        CON.READKEY();
        return;
    }
    const SolveResult result = solveSystem(MAT1, MAX);
    CON.writeLineEnd();
    switch (result.outcome) {
        case SolveOutcome::Infinite:
            CON.writeLine("Sustava ma nekonecne vela rieseni");
            break;
        case SolveOutcome::NoSolution:
            CON.writeLine("Sustava nema riesenie");
            break;
        case SolveOutcome::Unique:
        case SolveOutcome::Empty:
            // With no equations at all there is nothing to list below the header.
            CON.writeLineEnd();
            CON.writeLine("Korene sustavy rovnic");
            for (std::int32_t K = 1; K <= MAX && result.outcome == SolveOutcome::Unique; ++K) {
                CON.write("X");
                CON.writeSigned(K);
                CON.write(": ");
                CON.write(defaultText(result.X[static_cast<std::size_t>(K - 1)]));
                CON.writeLineEnd();
            }
            break;
    }
    CON.READKEY();
}

}  // namespace quadrelo
