#include "ops/rotation.hpp"

namespace quadrelo {

// Ring J is the border of rows and columns J..n+1-J. Along each side, the
// element at offset t has its mirror u on the opposite side; m is the ring's
// far row and column. Every side but its last element is cycled, since that
// last element starts the next side.

void rotateClockwise(MATRIX& a, int n) {
    for (int j = 1; j <= n / 2; ++j) {
        const int m = n + 1 - j;
        for (int i = 1; i <= n - 2 * j + 1; ++i) {
            const int t = j + i - 1;
            const int u = n + 1 - t;
            const double x = a(j, t);
            a(j, t) = a(u, j);
            a(u, j) = a(m, u);
            a(m, u) = a(t, m);
            a(t, m) = x;
        }
    }
}

void rotateCounterclockwise(MATRIX& a, int n) {
    for (int j = 1; j <= n / 2; ++j) {
        const int m = n + 1 - j;
        for (int i = 1; i <= n - 2 * j + 1; ++i) {
            const int t = j + i - 1;
            const int u = n + 1 - t;
            const double x = a(j, t);
            a(j, t) = a(t, m);
            a(t, m) = a(m, u);
            a(m, u) = a(u, j);
            a(u, j) = x;
        }
    }
}

}  // namespace quadrelo
