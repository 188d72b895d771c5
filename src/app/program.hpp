#pragma once
// The whole state of a run and the procedures that work on it. There is one
// Program per run (and per test session); every procedure reaches the state
// through it, so nothing lives in global variables.

#include <cstdint>
#include <random>

#include "console/call_chain.hpp"
#include "console/console.hpp"
#include "console/number_input.hpp"
#include "matrix/matrix.hpp"

namespace quadrelo {

inline constexpr const char* kWindowTitle = "Quadrelo v1.0 by Vornhal";

// Thrown by the exit command; the top level hands the terminal back and ends
// the run with this status.
struct ProgramExit {
    int status;
};

class Program {
public:
    explicit Program(Console& console);

    // Start-up and the endless menu loop; returns the run's exit status once
    // the exit command, a failure or the end of input has ended it.
    int run();

    // --- state ---
    MATRIX MAT1{};        // the current matrix
    MATRIX MAT2{};        // the second operand of the sum and the product
    MATRIX MAT3{};        // the result of the sum and the product
    std::int32_t MAX = 4;           // the size n, kept in 0..100
    std::uint8_t POINT = 2;         // decimals shown
    bool EQSYS = false;             // equation-system mode
    bool SCNDMAT = false;           // a second matrix has been obtained
    std::uint8_t SEL = 0;           // the last key read by the menu or a choice
    std::mt19937 RANDOM;            // seeded once at start-up

    std::int8_t ISEQSYS() const { return EQSYS ? 1 : 0; }

    // --- procedures ---
    void MENU();
    [[noreturn]] void FINISH();
    void WRITEMATRIX(bool WAIT, const MATRIX& WMAT);
    void SETMATRIXSIZE();
    void SETWRITEFORMAT();
    void LOADMATRIX(std::uint8_t M);
    void GENERATEMATRIX(std::uint8_t M);
    void GENERATESNAIL();
    void REQUEST2NDMATRIX();
    void MATRIXCOEFFMULTIPLY();
    void TRANSPOSEMATRIX();
    void ROTATEMATRIX();
    void MATRIXSUM(const MATRIX& M1, const MATRIX& M2, MATRIX& M3);
    void MATRIXMULTIPLY();
    void SYSEQSOLVE();

    Console& CON;
    CallChain CHAIN;
    NumberInput INPUT;

private:
    void startUp();
    void dispatch();
    int endRun(int status);
    void writeSeparator();
    void showOperation(const char* op, const MATRIX& result);
};

}  // namespace quadrelo
