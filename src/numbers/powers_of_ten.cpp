#include "numbers/powers_of_ten.hpp"

#include "numbers/big_unsigned.hpp"

namespace quadrelo {
namespace {

constexpr PowerOfTen top128Bits(const BigUnsigned& b, int extraExp2) {
    const int len = b.bitLength();
    return {b.bitsAt(len - 64), b.bitsAt(len - 128), len - 128 + extraExp2};
}

constexpr std::array<PowerOfTen, kMaxPowerOfTen - kMinPowerOfTen + 1> makePowersOfTen() {
    std::array<PowerOfTen, kMaxPowerOfTen - kMinPowerOfTen + 1> table{};
    BigUnsigned power(1);
    for (int q = 0; q <= kMaxPowerOfTen; ++q) {
        table[static_cast<std::size_t>(q - kMinPowerOfTen)] = top128Bits(power, 0);
        power.multiplySmall(10);
    }
    // 10^-n = 2^-n * 5^-n, with 5^-n taken as floor(2^K / 5^n) * 2^-K; repeated
    // floor division by 5 gives exactly that floor, which keeps far more than
    // 128 bits (5^342 is below 2^795).
    constexpr int kK = 64 * 19;
    BigUnsigned inverse;
    inverse.limb[19] = 1;
    inverse.size = 20;
    for (int n = 1; n <= -kMinPowerOfTen; ++n) {
        inverse.divideSmall(5);
        table[static_cast<std::size_t>(-n - kMinPowerOfTen)] = top128Bits(inverse, -n - kK);
    }
    return table;
}

}  // namespace

constexpr std::array<PowerOfTen, kMaxPowerOfTen - kMinPowerOfTen + 1> kPowersOfTen = makePowersOfTen();

}  // namespace quadrelo
