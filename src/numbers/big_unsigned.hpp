#pragma once
// A small unsigned big integer of fixed capacity, usable at compile time: the
// exact arithmetic behind the tables of powers of ten and the slow, exact
// paths of the number texts.

#include <bit>
#include <cassert>
#include <cstdint>

#include "numbers/uint128.hpp"

namespace quadrelo {

// 21 limbs hold the exact value of any double scaled by the powers of ten
// the texts use (below 1300 bits), so the slow paths never allocate.

constexpr int kLimbs = 21;

struct BigUnsigned {
    std::uint64_t limb[kLimbs] = {};
    int size = 0;  // limbs in use; limb[size - 1] != 0 unless size == 0

    constexpr explicit BigUnsigned(std::uint64_t v = 0) {
        if (v != 0) {
            limb[0] = v;
            size = 1;
        }
    }

    constexpr void trim() {
        while (size > 0 && limb[size - 1] == 0) --size;
    }

    constexpr void multiplySmall(std::uint64_t m) {
        std::uint64_t carry = 0;
        for (int i = 0; i < size; ++i) {
            const Uint128 p = static_cast<Uint128>(limb[i]) * m + carry;
            limb[i] = static_cast<std::uint64_t>(p);
            carry = static_cast<std::uint64_t>(p >> 64);
        }
        if (carry != 0) {
            assert(size < kLimbs);
            limb[size++] = carry;
        }
        trim();
    }

    // Floor division by a small divisor.
    constexpr void divideSmall(std::uint64_t d) {
        Uint128 rem = 0;
        for (int i = size - 1; i >= 0; --i) {
            const Uint128 cur = (rem << 64) | limb[i];
            limb[i] = static_cast<std::uint64_t>(cur / d);
            rem = cur % d;
        }
        trim();
    }

    constexpr void shiftLeft(int bits) {
        if (size == 0 || bits == 0) return;
        const int words = bits / 64;
        const int rest = bits % 64;
        assert(size + words < kLimbs);
        limb[size + words] = 0;
        for (int i = size - 1; i >= 0; --i) {
            if (rest != 0) limb[i + words + 1] |= limb[i] >> (64 - rest);
            limb[i + words] = limb[i] << rest;
        }
        for (int i = 0; i < words; ++i) limb[i] = 0;
        size += words + 1;
        trim();
    }

    // *this -= other; requires *this >= other.
    constexpr void subtract(const BigUnsigned& other) {
        std::uint64_t borrow = 0;
        for (int i = 0; i < size; ++i) {
            const std::uint64_t o = i < other.size ? other.limb[i] : 0;
            const std::uint64_t d = limb[i] - o - borrow;
            borrow = (limb[i] < o || (limb[i] == o && borrow != 0)) ? 1 : 0;
            limb[i] = d;
        }
        assert(borrow == 0 && other.size <= size);
        trim();
    }

    constexpr int bitLength() const {
        return size == 0 ? 0 : (size - 1) * 64 + static_cast<int>(std::bit_width(limb[size - 1]));
    }

    constexpr std::uint64_t word(int i) const { return i >= 0 && i < size ? limb[i] : 0; }

    // The 64 bits starting at bit `pos` (bits below bit 0 read as zero).
    constexpr std::uint64_t bitsAt(int pos) const {
        if (pos <= -64) return 0;
        if (pos < 0) return word(0) << -pos;
        const int w = pos / 64;
        const int r = pos % 64;
        return r == 0 ? word(w) : (word(w) >> r) | (word(w + 1) << (64 - r));
    }
};

constexpr int compare(const BigUnsigned& a, const BigUnsigned& b) {
    if (a.size != b.size) return a.size < b.size ? -1 : 1;
    for (int i = a.size - 1; i >= 0; --i) {
        if (a.limb[i] != b.limb[i]) return a.limb[i] < b.limb[i] ? -1 : 1;
    }
    return 0;
}

constexpr std::uint64_t kFiveTo27 = 7450580596923828125ULL;  // largest power of 5 below 2^63

constexpr void multiplyByPowerOfFive(BigUnsigned& b, int n) {
    for (; n >= 27; n -= 27) b.multiplySmall(kFiveTo27);
    std::uint64_t rest = 1;
    for (int i = 0; i < n; ++i) rest *= 5;
    b.multiplySmall(rest);
}

}  // namespace quadrelo
