#pragma once
// 128-bit unsigned integers for the significands of the portable extended
// type: the native unsigned __int128 where the compiler has it, and two 64-bit
// halves everywhere. Both offer the same few operations, so the arithmetic is
// written once and checked against either.

#include <bit>
#include <cassert>
#include <cstdint>

namespace quadrelo::wide {

// Two 64-bit halves; works with any compiler.
struct Halves {
    std::uint64_t hi = 0;
    std::uint64_t lo = 0;

    static constexpr Halves make(std::uint64_t h, std::uint64_t l) { return {h, l}; }
    constexpr std::uint64_t high() const { return hi; }
    constexpr std::uint64_t low() const { return lo; }
    constexpr bool isZero() const { return (hi | lo) == 0; }

    static constexpr Halves product(std::uint64_t a, std::uint64_t b) {
        const std::uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32;
        const std::uint64_t b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
        const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
        const std::uint64_t mid = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
        return {p11 + (p01 >> 32) + (p10 >> 32) + (mid >> 32), (mid << 32) | (p00 & 0xFFFFFFFFu)};
    }
    friend constexpr Halves operator+(Halves a, Halves b) {
        const std::uint64_t low = a.lo + b.lo;
        return {a.hi + b.hi + (low < a.lo ? 1u : 0u), low};
    }
    friend constexpr Halves operator-(Halves a, Halves b) {
        return {a.hi - b.hi - (a.lo < b.lo ? 1u : 0u), a.lo - b.lo};
    }
    constexpr int leadingZeros() const {
        return hi != 0 ? std::countl_zero(hi) : 64 + std::countl_zero(lo);
    }
    constexpr Halves shiftedLeft(int n) const {
        assert(n >= 0 && n < 128);
        if (n == 0) return *this;
        if (n >= 64) return {lo << (n - 64), 0};
        return {(hi << n) | (lo >> (64 - n)), lo << n};
    }
    // Any n >= 0; bits shifted out are folded into the lowest bit ("sticky"),
    // so that rounding still sees that the value was above the kept part.
    constexpr Halves shiftedRightSticky(int n) const {
        assert(n >= 0);
        if (n == 0) return *this;
        if (n >= 128) return {0, isZero() ? 0u : 1u};
        Halves out;
        std::uint64_t lost;
        if (n >= 64) {
            out = {0, n == 64 ? hi : hi >> (n - 64)};
            lost = n == 64 ? lo : lo | (hi << (128 - n));
        } else {
            out = {hi >> n, (lo >> n) | (hi << (64 - n))};
            lost = lo << (64 - n);
        }
        out.lo |= lost != 0 ? 1u : 0u;
        return out;
    }
    // (hi:lo) / d by restoring long division one bit at a time. With hi < d
    // the quotient fits 64 bits.
    static constexpr void divide(std::uint64_t hi, std::uint64_t lo, std::uint64_t d, std::uint64_t& q,
                                 std::uint64_t& r) {
        assert(hi < d);
        q = 0;
        for (int i = 0; i < 64; ++i) {
            const bool carry = (hi >> 63) != 0;
            hi = (hi << 1) | (lo >> 63);
            lo <<= 1;
            q <<= 1;
            if (carry || hi >= d) {
                hi -= d;
                q |= 1;
            }
        }
        r = hi;
    }
};

#if defined(__SIZEOF_INT128__)
#define QUADRELO_HAS_NATIVE_INT128 1
// The compiler's own 128-bit integer.
struct Native {
    __extension__ typedef unsigned __int128 U;
    U v = 0;

    static constexpr Native make(std::uint64_t h, std::uint64_t l) { return {(U(h) << 64) | l}; }
    constexpr std::uint64_t high() const { return static_cast<std::uint64_t>(v >> 64); }
    constexpr std::uint64_t low() const { return static_cast<std::uint64_t>(v); }
    constexpr bool isZero() const { return v == 0; }

    static constexpr Native product(std::uint64_t a, std::uint64_t b) { return {U(a) * b}; }
    friend constexpr Native operator+(Native a, Native b) { return {a.v + b.v}; }
    friend constexpr Native operator-(Native a, Native b) { return {a.v - b.v}; }
    constexpr int leadingZeros() const {
        const std::uint64_t h = high();
        return h != 0 ? std::countl_zero(h) : 64 + std::countl_zero(low());
    }
    constexpr Native shiftedLeft(int n) const {
        assert(n >= 0 && n < 128);
        return {v << n};
    }
    constexpr Native shiftedRightSticky(int n) const {
        assert(n >= 0);
        if (n >= 128) return {v != 0 ? 1u : 0u};
        const U lost = v & ((U(1) << n) - 1);  // n == 0 loses nothing
        return {(v >> n) | (lost != 0 ? 1u : 0u)};
    }
    static constexpr void divide(std::uint64_t hi, std::uint64_t lo, std::uint64_t d, std::uint64_t& q,
                                 std::uint64_t& r) {
        assert(hi < d);
        const U n = (U(hi) << 64) | lo;
        q = static_cast<std::uint64_t>(n / d);
        r = static_cast<std::uint64_t>(n % d);
    }
};
#endif

// The one the arithmetic uses. WebAssembly has no 64 × 64 → 128-bit product:
// there the compiler's 128-bit integer multiplies by a call into its runtime,
// and the halves' four 64-bit products, inline, are faster.
#if defined(QUADRELO_HAS_NATIVE_INT128) && !defined(__wasm__)
using Fastest = Native;
#else
using Fastest = Halves;
#endif

}  // namespace quadrelo::wide
