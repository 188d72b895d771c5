#pragma once
// A 64-bit-significand real computed in integers, for machines whose long
// double is not the x87 extended format. It gives the bits the x87 unit gives
// with its precision set to 64 bits and rounding to nearest, ties to even:
//
// - Every + - * / is rounded once, at 64 significant bits. The exponent is a
//   32-bit integer, so no sum, difference, product or quotient of binary64
//   values can overflow or underflow before it is stored (the x87 range is
//   as wide for those).
// - The store to binary64 rounds a second time, from the 64-bit value, to 53
//   bits, or fewer for a subnormal result, overflowing to infinity.
// - NaN: a binary64 NaN keeps its sign and payload and becomes quiet when it
//   is converted; an operation with one NaN operand gives that NaN; with two,
//   the one whose significand is larger (the positive one on a tie); an
//   invalid operation (0 x inf, inf - inf, 0 / 0, inf / inf) gives the
//   negative quiet NaN with an empty payload. Stored back, the binary64 bits
//   are those the x87 store gives.
//
// W is the 128-bit integer used inside (see wide_uint.hpp).

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>

#include "matrix/wide_uint.hpp"

namespace quadrelo {

template <class W>
class BasicSoftExtended {
public:
    constexpr BasicSoftExtended() = default;
    // Implicit, like the conversion of double to long double, so that mixed
    // expressions read the same with either type.
    constexpr BasicSoftExtended(double v) { *this = fromDouble(v); }  // NOLINT

    explicit constexpr operator double() const { return toDouble(); }
    // Truncates towards zero; a value outside the signed 64-bit range (NaN
    // included) gives the integer indefinite -2^63, as the x87 store does.
    explicit constexpr operator std::int64_t() const { return toInt64(); }

    friend constexpr BasicSoftExtended operator-(BasicSoftExtended a) {
        a.negative_ = !a.negative_;
        return a;
    }
    friend constexpr BasicSoftExtended operator+(BasicSoftExtended a, BasicSoftExtended b) { return add(a, b); }
    friend constexpr BasicSoftExtended operator-(BasicSoftExtended a, BasicSoftExtended b) { return subtract(a, b); }
    friend constexpr BasicSoftExtended operator*(BasicSoftExtended a, BasicSoftExtended b) { return multiply(a, b); }
    friend constexpr BasicSoftExtended operator/(BasicSoftExtended a, BasicSoftExtended b) { return divide(a, b); }
    constexpr BasicSoftExtended& operator+=(BasicSoftExtended b) { return *this = add(*this, b); }
    constexpr BasicSoftExtended& operator-=(BasicSoftExtended b) { return *this = subtract(*this, b); }
    constexpr BasicSoftExtended& operator*=(BasicSoftExtended b) { return *this = multiply(*this, b); }
    constexpr BasicSoftExtended& operator/=(BasicSoftExtended b) { return *this = divide(*this, b); }

    // Unordered (a NaN operand) compares false, except for !=; -0 == +0.
    friend constexpr bool operator==(BasicSoftExtended a, BasicSoftExtended b) { return order(a, b) == 0; }
    friend constexpr bool operator<(BasicSoftExtended a, BasicSoftExtended b) { return order(a, b) == -1; }
    friend constexpr bool operator>(BasicSoftExtended a, BasicSoftExtended b) { return order(a, b) == 1; }
    friend constexpr bool operator<=(BasicSoftExtended a, BasicSoftExtended b) {
        const int o = order(a, b);
        return o == -1 || o == 0;
    }
    friend constexpr bool operator>=(BasicSoftExtended a, BasicSoftExtended b) {
        const int o = order(a, b);
        return o == 1 || o == 0;
    }

    // The value's 80-bit x87 encoding (exact while the exponent stays within
    // the x87 range, as it does for every expression of binary64 values the
    // program evaluates); used to check the emulation against the hardware.
    struct X87Encoding {
        std::uint16_t signExponent;
        std::uint64_t significand;
        friend constexpr bool operator==(const X87Encoding&, const X87Encoding&) = default;
    };
    constexpr X87Encoding x87Encoding() const {
        const auto sign = static_cast<std::uint16_t>(negative_ ? 0x8000 : 0);
        switch (kind_) {
            case Kind::Zero: return {sign, 0};
            case Kind::Infinite: return {static_cast<std::uint16_t>(sign | 0x7FFF), kTop};
            case Kind::NaN: return {static_cast<std::uint16_t>(sign | 0x7FFF), significand_};
            case Kind::Finite: break;
        }
        return {static_cast<std::uint16_t>(sign | ((exponent_ + 16383) & 0x7FFF)), significand_};
    }

    constexpr bool isFinite() const { return kind_ == Kind::Zero || kind_ == Kind::Finite; }
    constexpr bool isNaN() const { return kind_ == Kind::NaN; }
    constexpr bool signBit() const { return negative_; }

    // The nearest integer, ties to even, keeping the sign of a zero result;
    // infinities and NaN unchanged.
    constexpr BasicSoftExtended roundedToEven() const;

private:
    enum class Kind : std::uint8_t { Zero, Finite, Infinite, NaN };
    static constexpr std::uint64_t kTop = std::uint64_t{1} << 63;
    static constexpr std::uint64_t kQuiet = std::uint64_t{1} << 62;

    // Finite: the value is significand_ * 2^(exponent_ - 63), with the top bit
    // of significand_ set. NaN: significand_ is the x87 significand (top and
    // quiet bits set, the payload below them).
    Kind kind_ = Kind::Zero;
    bool negative_ = false;
    std::int32_t exponent_ = 0;
    std::uint64_t significand_ = 0;

    static constexpr BasicSoftExtended make(Kind k, bool negative, std::int32_t e = 0, std::uint64_t m = 0) {
        BasicSoftExtended x;
        x.kind_ = k;
        x.negative_ = negative;
        x.exponent_ = e;
        x.significand_ = m;
        return x;
    }
    static constexpr BasicSoftExtended invalid() { return make(Kind::NaN, true, 0, kTop | kQuiet); }

    // 1 when the bits below the kept ones (rest, against half of the kept
    // unit) round the kept bits up: above the half, or on it with an odd last
    // bit. Bitwise, without branches: the data decides it at random.
    static constexpr std::uint64_t roundsUp(std::uint64_t rest, std::uint64_t half, std::uint64_t kept) {
        return static_cast<std::uint64_t>(rest > half) | (static_cast<std::uint64_t>(rest == half) & kept & 1u);
    }
    static constexpr BasicSoftExtended fromDouble(double v);
    constexpr double toDouble() const;
    constexpr std::int64_t toInt64() const;
    static constexpr BasicSoftExtended rounded(bool negative, std::int64_t scale, W m);
    static constexpr BasicSoftExtended nanResult(BasicSoftExtended a, BasicSoftExtended b);
    static constexpr BasicSoftExtended add(BasicSoftExtended a, BasicSoftExtended b);
    static constexpr BasicSoftExtended addSpecial(BasicSoftExtended a, BasicSoftExtended b);
    static constexpr BasicSoftExtended subtract(BasicSoftExtended a, BasicSoftExtended b) {
        // A NaN operand is passed on as it is, not negated.
        return a.kind_ == Kind::NaN || b.kind_ == Kind::NaN ? nanResult(a, b) : add(a, -b);
    }
    static constexpr BasicSoftExtended multiply(BasicSoftExtended a, BasicSoftExtended b);
    static constexpr BasicSoftExtended divide(BasicSoftExtended a, BasicSoftExtended b);
    static constexpr int compareMagnitude(BasicSoftExtended a, BasicSoftExtended b);
    static constexpr int order(BasicSoftExtended a, BasicSoftExtended b);  // 2: unordered
};

template <class W>
constexpr BasicSoftExtended<W> BasicSoftExtended<W>::fromDouble(double v) {
    const auto bits = std::bit_cast<std::uint64_t>(v);
    const bool negative = (bits >> 63) != 0;
    const auto field = static_cast<std::int32_t>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (field == 0x7FF) {
        return fraction == 0 ? make(Kind::Infinite, negative) : make(Kind::NaN, negative, 0, kTop | kQuiet | (fraction << 11));
    }
    if (field == 0) {
        if (fraction == 0) return make(Kind::Zero, negative);
        const int shift = std::countl_zero(fraction);  // subnormal: normalise
        return make(Kind::Finite, negative, -1074 + 63 - shift, fraction << shift);
    }
    return make(Kind::Finite, negative, field - 1023, (fraction | (std::uint64_t{1} << 52)) << 11);
}

// The store to binary64: one rounding from 64 bits to the bits binary64 keeps
// at this exponent, ties to even.
template <class W>
constexpr double BasicSoftExtended<W>::toDouble() const {
    const std::uint64_t sign = negative_ ? kTop : 0;
    if (kind_ == Kind::Finite && exponent_ >= -1022 && exponent_ <= 1023) {
        // The usual case, a normal result: keep 53 bits. A carry out of them
        // moves into the exponent field, up to infinity, as it should.
        const std::uint64_t kept = significand_ >> 11;
        const std::uint64_t rest = significand_ & 0x7FF;
        return std::bit_cast<double>(sign | ((static_cast<std::uint64_t>(exponent_ + 1022) << 52) + kept +
                                             roundsUp(rest, 0x400, kept)));
    }
    switch (kind_) {
        case Kind::Zero: return std::bit_cast<double>(sign);
        case Kind::Infinite: return std::bit_cast<double>(sign | 0x7FF0000000000000u);
        case Kind::NaN: return std::bit_cast<double>(sign | 0x7FF0000000000000u | ((significand_ >> 11) & 0xFFFFFFFFFFFFFu));
        case Kind::Finite: break;
    }
    // Bits dropped: 11 for a normal result, more below the normal range.
    const std::int64_t drop = exponent_ >= -1022 ? 11 : std::int64_t{11} + (-1022 - exponent_);
    if (drop > 64) return std::bit_cast<double>(sign);  // below half the least subnormal
    std::uint64_t kept = drop == 64 ? 0 : significand_ >> drop;
    const std::uint64_t rest = drop == 64 ? significand_ : significand_ & ((std::uint64_t{1} << drop) - 1);
    const std::uint64_t half = std::uint64_t{1} << (drop - 1);
    kept += roundsUp(rest, half, kept);
    if (exponent_ < -1022) {
        return std::bit_cast<double>(sign | kept);  // 2^52 here is the least normal, as encoded
    }
    std::int64_t e = exponent_;
    if (kept == (std::uint64_t{1} << 53)) {
        kept >>= 1;
        ++e;
    }
    if (e > 1023) return std::bit_cast<double>(sign | 0x7FF0000000000000u);
    return std::bit_cast<double>(sign | (static_cast<std::uint64_t>(e + 1023) << 52) | (kept & 0xFFFFFFFFFFFFFu));
}

template <class W>
constexpr std::int64_t BasicSoftExtended<W>::toInt64() const {
    constexpr auto kIndefinite = static_cast<std::int64_t>(kTop);
    if (kind_ == Kind::Zero) return 0;
    if (kind_ != Kind::Finite || exponent_ > 63) return kIndefinite;
    if (exponent_ < 0) return 0;
    const std::uint64_t magnitude = exponent_ == 63 ? significand_ : significand_ >> (63 - exponent_);
    if (magnitude >= kTop) return kIndefinite;  // -2^63 too, whose bits are the same
    return negative_ ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
}

// The value m * 2^scale (m not zero) rounded to 64 significant bits.
template <class W>
constexpr BasicSoftExtended<W> BasicSoftExtended<W>::rounded(bool negative, std::int64_t scale, W m) {
    const int shift = m.leadingZeros();
    m = m.shiftedLeft(shift);
    std::uint64_t top = m.high();
    const std::uint64_t rest = m.low();
    std::int64_t e = scale + 127 - shift;
    top += roundsUp(rest, kTop, top);
    if (top == 0) {  // rounded up to the next power of two
        top = kTop;
        ++e;
    }
    return make(Kind::Finite, negative, static_cast<std::int32_t>(e), top);
}

template <class W>
constexpr BasicSoftExtended<W> BasicSoftExtended<W>::nanResult(BasicSoftExtended a, BasicSoftExtended b) {
    if (a.kind_ != Kind::NaN) return b;
    if (b.kind_ != Kind::NaN) return a;
    if (a.significand_ != b.significand_) return b.significand_ > a.significand_ ? b : a;
    return a.negative_ ? b : a;  // equal significands: the positive one, in either order
}

template <class W>
constexpr int BasicSoftExtended<W>::compareMagnitude(BasicSoftExtended a, BasicSoftExtended b) {
    if (a.exponent_ != b.exponent_) return a.exponent_ < b.exponent_ ? -1 : 1;
    if (a.significand_ != b.significand_) return a.significand_ < b.significand_ ? -1 : 1;
    return 0;
}

template <class W>
constexpr BasicSoftExtended<W> BasicSoftExtended<W>::addSpecial(BasicSoftExtended a, BasicSoftExtended b) {
    if (a.kind_ == Kind::NaN || b.kind_ == Kind::NaN) return nanResult(a, b);
    if (a.kind_ == Kind::Infinite || b.kind_ == Kind::Infinite) {
        if (a.kind_ == Kind::Infinite && b.kind_ == Kind::Infinite && a.negative_ != b.negative_) return invalid();
        return a.kind_ == Kind::Infinite ? a : b;
    }
    if (b.kind_ == Kind::Zero) return a.kind_ == Kind::Zero ? make(Kind::Zero, a.negative_ && b.negative_) : a;
    return b;  // a is zero
}

// Written with selections rather than branches where the data decides: sums
// of random elements would mispredict nearly every one.
template <class W>
constexpr BasicSoftExtended<W> BasicSoftExtended<W>::add(BasicSoftExtended a, BasicSoftExtended b) {
    if (a.kind_ != Kind::Finite || b.kind_ != Kind::Finite) return addSpecial(a, b);
    const bool same = a.negative_ == b.negative_;
    if (!same && a.exponent_ == b.exponent_ && a.significand_ == b.significand_) return make(Kind::Zero, false);
    const bool swap = (static_cast<int>(a.exponent_ < b.exponent_) |
                       (static_cast<int>(a.exponent_ == b.exponent_) & static_cast<int>(a.significand_ < b.significand_))) != 0;
    const std::int32_t bigExponent = swap ? b.exponent_ : a.exponent_;
    const std::int32_t smallExponent = swap ? a.exponent_ : b.exponent_;
    const std::uint64_t bigSignificand = swap ? b.significand_ : a.significand_;
    const std::uint64_t smallSignificand = swap ? a.significand_ : b.significand_;
    const bool negative = swap ? b.negative_ : a.negative_;
    // Two bits of headroom above the larger significand keep the sum inside
    // 128 bits; 62 bits below it and the sticky bit keep the rounding exact.
    const auto distance = std::min<std::int64_t>(std::int64_t{bigExponent} - smallExponent, 127);
    const W high = W::make(bigSignificand >> 2, bigSignificand << 62);
    W low = W::make(smallSignificand >> 2, smallSignificand << 62).shiftedRightSticky(static_cast<int>(distance));
    low = W::make(same ? low.high() : ~low.high(), same ? low.low() : ~low.low());  // subtracting adds the complement
    const W sum = high + low + W::make(0, same ? 0u : 1u);
    return rounded(negative, std::int64_t{bigExponent} - 125, sum);
}

template <class W>
constexpr BasicSoftExtended<W> BasicSoftExtended<W>::multiply(BasicSoftExtended a, BasicSoftExtended b) {
    const bool negative = a.negative_ != b.negative_;
    if (a.kind_ == Kind::Finite && b.kind_ == Kind::Finite) {
        return rounded(negative, std::int64_t{a.exponent_} + b.exponent_ - 126, W::product(a.significand_, b.significand_));
    }
    if (a.kind_ == Kind::NaN || b.kind_ == Kind::NaN) return nanResult(a, b);
    if (a.kind_ == Kind::Infinite || b.kind_ == Kind::Infinite) {
        if (a.kind_ == Kind::Zero || b.kind_ == Kind::Zero) return invalid();
        return make(Kind::Infinite, negative);
    }
    return make(Kind::Zero, negative);
}

template <class W>
constexpr BasicSoftExtended<W> BasicSoftExtended<W>::divide(BasicSoftExtended a, BasicSoftExtended b) {
    if (a.kind_ == Kind::NaN || b.kind_ == Kind::NaN) return nanResult(a, b);
    const bool negative = a.negative_ != b.negative_;
    if (a.kind_ == Kind::Infinite) {
        return b.kind_ == Kind::Infinite ? invalid() : make(Kind::Infinite, negative);
    }
    if (b.kind_ == Kind::Infinite) return make(Kind::Zero, negative);
    if (b.kind_ == Kind::Zero) return a.kind_ == Kind::Zero ? invalid() : make(Kind::Infinite, negative);
    if (a.kind_ == Kind::Zero) return make(Kind::Zero, negative);
    // A 64-bit quotient and its remainder, which decides the rounding exactly.
    const bool atLeast = a.significand_ >= b.significand_;
    std::uint64_t q = 0;
    std::uint64_t r = 0;
    if (atLeast) {
        W::divide(a.significand_ >> 1, a.significand_ << 63, b.significand_, q, r);
    } else {
        W::divide(a.significand_, 0, b.significand_, q, r);
    }
    std::int64_t e = std::int64_t{a.exponent_} - b.exponent_ - (atLeast ? 0 : 1);
    // The remainder against half the divisor (2r > divisor, written without
    // overflow). A quotient of two 64-bit significands is never exactly half
    // way between two 64-bit values, so there is no tie to break.
    q += r > b.significand_ - r ? 1u : 0u;
    if (q == 0) {
        q = kTop;
        ++e;
    }
    return make(Kind::Finite, negative, static_cast<std::int32_t>(e), q);
}

template <class W>
constexpr int BasicSoftExtended<W>::order(BasicSoftExtended a, BasicSoftExtended b) {
    if (a.kind_ == Kind::NaN || b.kind_ == Kind::NaN) return 2;
    if (a.kind_ == Kind::Zero && b.kind_ == Kind::Zero) return 0;
    if (a.negative_ != b.negative_) {
        if (a.kind_ == Kind::Zero) return b.negative_ ? 1 : -1;
        return a.negative_ ? -1 : 1;
    }
    // Same sign: order the magnitudes (zero < finite < infinite), then flip for negatives.
    int m = 0;
    if (a.kind_ != b.kind_) {
        m = static_cast<int>(a.kind_) < static_cast<int>(b.kind_) ? -1 : 1;
    } else if (a.kind_ == Kind::Finite) {
        m = compareMagnitude(a, b);
    }
    return a.negative_ ? -m : m;
}

template <class W>
constexpr BasicSoftExtended<W> BasicSoftExtended<W>::roundedToEven() const {
    if (kind_ != Kind::Finite || exponent_ >= 63) return *this;  // whole already
    if (exponent_ < -1) return make(Kind::Zero, negative_);       // below one half
    std::uint64_t whole;
    std::uint64_t rest;
    std::uint64_t half;
    if (exponent_ == -1) {  // in [1/2, 1)
        whole = 0;
        rest = significand_;
        half = kTop;
    } else {
        const int fractionBits = 63 - exponent_;
        whole = significand_ >> fractionBits;
        rest = significand_ & ((std::uint64_t{1} << fractionBits) - 1);
        half = std::uint64_t{1} << (fractionBits - 1);
    }
    if (rest > half || (rest == half && (whole & 1) != 0)) ++whole;
    if (whole == 0) return make(Kind::Zero, negative_);
    const int shift = std::countl_zero(whole);
    return make(Kind::Finite, negative_, 63 - shift, whole << shift);
}

using SoftExtended = BasicSoftExtended<wide::Fastest>;

}  // namespace quadrelo
