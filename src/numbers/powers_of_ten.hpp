#pragma once
// 10^q as a 128-bit significand and a power of two, for the q that reading
// and writing reals need: c * 2^exp2 with c an integer in [2^127, 2^128)
// truncated from the exact value, so the exact power lies in
// [c, c + 1) * 2^exp2. For 0 <= q <= kLastExactPowerOfTen, 10^q = 5^q * 2^q
// fits and c is exact.

#include <array>
#include <cstddef>
#include <cstdint>

namespace quadrelo {

struct PowerOfTen {
    std::uint64_t high;
    std::uint64_t low;
    int exp2;
};

// The reader needs 10^-342 (19 digits times it fall below half the smallest
// subnormal beyond), the digit generator 10^345 (17 digits of the smallest
// subnormal, 4.9e-324).
constexpr int kMinPowerOfTen = -342;
constexpr int kMaxPowerOfTen = 345;
constexpr int kLastExactPowerOfTen = 55;

// base^0 .. base^(N - 1), each a product of exact steps in T.
template <typename T, std::size_t N>
constexpr std::array<T, N> powersOf(T base) {
    std::array<T, N> p{};
    T v = 1;
    for (T& entry : p) {
        entry = v;
        v *= base;
    }
    return p;
}

// 10^0 .. 10^22, every one a double exactly (5^22 is below 2^53).
inline constexpr std::array<double, 23> kExactPowersOfTen = powersOf<double, 23>(10);

// 5^0 .. 5^22, the odd part of each of those powers of ten.
inline constexpr std::array<std::uint64_t, 23> kPowersOfFive = powersOf<std::uint64_t, 23>(5);

// 10^0 .. 10^17, as integers: the powers below every 17-digit integer.
inline constexpr std::array<std::uint64_t, 18> kPowersOfTen64 = powersOf<std::uint64_t, 18>(10);

extern const std::array<PowerOfTen, kMaxPowerOfTen - kMinPowerOfTen + 1> kPowersOfTen;

inline const PowerOfTen& powerOfTen(int q) { return kPowersOfTen[static_cast<std::size_t>(q - kMinPowerOfTen)]; }

}  // namespace quadrelo
