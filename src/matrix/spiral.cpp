#include "matrix/spiral.hpp"

namespace quadrelo {

namespace {

// The walk's position, heading and the four bounds that close in on it:
// top row, bottom row, left column, right column.
struct Walk {
    int x = 0;
    int y = 1;
    int dx = 1;
    int dy = 0;
    int top = 1;
    int bottom;
    int left = 1;
    int right;
};

// At a bound in the direction of travel, turn clockwise and pull in the bound
// of the side just finished. Only the first matching test applies.
void turnAtBound(Walk& w) {
    if (w.x == w.right && w.dx == 1) {
        w.dx = 0;
        w.dy = 1;
        ++w.top;
    } else if (w.y == w.bottom && w.dy == 1) {
        w.dx = -1;
        w.dy = 0;
        --w.right;
    } else if (w.x == w.left && w.dx == -1) {
        w.dx = 0;
        w.dy = -1;
        --w.bottom;
    } else if (w.y == w.top && w.dy == -1) {
        w.dx = 1;
        w.dy = 0;
        ++w.left;
    }
}

}  // namespace

void fillSpiral(MATRIX& m, int n, int e) {
    Walk w;
    w.bottom = n;
    w.right = n + e;
    const int cells = n * (n + e);
    for (int i = 1; i <= cells; ++i) {
        w.x += w.dx;
        w.y += w.dy;
        m(w.y, w.x) = i;
        turnAtBound(w);
    }
}

}  // namespace quadrelo
