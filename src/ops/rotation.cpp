#include "ops/rotation.hpp"

namespace quadrelo {

namespace {

// Ring J is the border of rows and columns J..n+1-J. Along each side, the
// element at offset t has its mirror u on the opposite side; m is the ring's
// far row and column. Every side but its last element is cycled, since that
// last element starts the next side. `cycle` gets the four elements of one
// exchange: on the top, left, bottom and right sides.
template <typename Cycle>
void forEachRingCycle(MATRIX& a, int n, Cycle cycle) {
    for (int j = 1; j <= n / 2; ++j) {
        const int m = n + 1 - j;
        for (int i = 1; i <= n - 2 * j + 1; ++i) {
            const int t = j + i - 1;
            const int u = n + 1 - t;
            cycle(a(j, t), a(u, j), a(m, u), a(t, m));
        }
    }
}

}  // namespace

void rotateClockwise(MATRIX& a, int n) {
    forEachRingCycle(a, n, [](double& top, double& left, double& bottom, double& right) {
        const double x = top;
        top = left;
        left = bottom;
        bottom = right;
        right = x;
    });
}

void rotateCounterclockwise(MATRIX& a, int n) {
    forEachRingCycle(a, n, [](double& top, double& left, double& bottom, double& right) {
        const double x = top;
        top = right;
        right = bottom;
        bottom = left;
        left = x;
    });
}

}  // namespace quadrelo
