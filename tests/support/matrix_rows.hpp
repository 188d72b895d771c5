#pragma once
// Matrices written as lists of rows in tests.

#include <vector>

#include "matrix/matrix.hpp"

namespace quadrelo::testing {

using MatrixRows = std::vector<std::vector<double>>;

// Puts the rows into the top-left corner of m, from row 1 and column 1.
inline void setRows(MATRIX& m, const MatrixRows& rows) {
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            m(static_cast<int>(r) + 1, static_cast<int>(c) + 1) = rows[r][c];
        }
    }
}

// The top-left rows x cols corner of m.
inline MatrixRows getRows(const MATRIX& m, int rows, int cols) {
    MatrixRows out(static_cast<std::size_t>(rows), std::vector<double>(static_cast<std::size_t>(cols)));
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= cols; ++c) {
            out[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)] = m(r, c);
        }
    }
    return out;
}

}  // namespace quadrelo::testing
