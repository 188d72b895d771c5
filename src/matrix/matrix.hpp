#pragma once
// The one data type of the program: a fixed 101 x 101 table of binary64
// values, addressed from 1 like the rows and columns shown to the user.

#include <array>
#include <cstring>

namespace quadrelo {

inline constexpr int TMAX = 101;

struct MATRIX {
    std::array<double, TMAX * TMAX> cell{};

    // Row R and column C, both counted from 1 to TMAX.
    double& operator()(int r, int c) { return cell[static_cast<std::size_t>((r - 1) * TMAX + (c - 1))]; }
    double operator()(int r, int c) const { return cell[static_cast<std::size_t>((r - 1) * TMAX + (c - 1))]; }

    // Bit-for-bit equality: tells +0 from -0 and matches NaNs with their payloads,
    // which is what "the matrix is unchanged" means here.
    bool sameBits(const MATRIX& other) const {
        return std::memcmp(cell.data(), other.cell.data(), sizeof(double) * cell.size()) == 0;
    }
};

}  // namespace quadrelo
