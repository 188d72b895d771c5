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
#include <cassert>
#include <compare>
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

    // A NaN operand is unordered: every comparison is false but !=. -0 == +0.
    friend constexpr bool operator==(BasicSoftExtended a, BasicSoftExtended b) { return std::is_eq(order(a, b)); }
    friend constexpr std::partial_ordering operator<=>(BasicSoftExtended a, BasicSoftExtended b) { return order(a, b); }

    // The value's 80-bit x87 encoding (exact while the exponent stays within
    // the x87 range, as it does for every expression of binary64 values the
    // program evaluates); used to check the emulation against the hardware.
    struct X87Encoding {
        std::uint16_t signExponent;
        std::uint64_t significand;
        friend constexpr bool operator==(const X87Encoding&, const X87Encoding&) = default;
    };
    constexpr X87Encoding x87Encoding() const {
        const auto sign = static_cast<std::uint16_t>(negative_ ? kX87Sign : 0);
        switch (kind_) {
            case Kind::Zero: return {sign, 0};
            case Kind::Infinite: return {static_cast<std::uint16_t>(sign | kX87ExponentField), kTop};
            case Kind::NaN: return {static_cast<std::uint16_t>(sign | kX87ExponentField), significand_};
            case Kind::Finite: break;
        }
        return {static_cast<std::uint16_t>(sign | ((exponent_ + kX87Bias) & kX87ExponentField)), significand_};
    }

    constexpr bool isFinite() const { return kind_ == Kind::Zero || kind_ == Kind::Finite; }

    // The nearest integer, ties to even, keeping the sign of a zero result;
    // infinities and NaN unchanged.
    constexpr BasicSoftExtended roundedToEven() const;

private:
    enum class Kind : std::uint8_t { Zero, Finite, Infinite, NaN };
    static constexpr std::uint64_t kTop = std::uint64_t{1} << 63;
    static constexpr std::uint64_t kQuiet = std::uint64_t{1} << 62;

    // binary64: the sign in the top bit, then an 11-bit exponent field biased
    // by 1023 (all ones: infinity or NaN), then 52 fraction bits below the
    // hidden leading one.
    static constexpr int kFractionBits = 52;
    static constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << kFractionBits) - 1;
    static constexpr std::uint64_t kHiddenBit = std::uint64_t{1} << kFractionBits;
    static constexpr std::int32_t kExponentField = 0x7FF;
    static constexpr std::uint64_t kInfinityBits = std::uint64_t{kExponentField} << kFractionBits;
    static constexpr std::int32_t kBias = 1023;  // also the greatest exponent
    static constexpr std::int32_t kLeastNormalExponent = 1 - kBias;
    static constexpr std::int32_t kLeastSubnormalExponent = kLeastNormalExponent - kFractionBits;
    // Of our 64 significant bits, binary64 keeps 53 and drops these.
    static constexpr int kDroppedBits = 63 - kFractionBits;
    static constexpr std::uint64_t kDroppedMask = (std::uint64_t{1} << kDroppedBits) - 1;
    static constexpr std::uint64_t kDroppedHalf = std::uint64_t{1} << (kDroppedBits - 1);
    // x87: the sign, then a 15-bit exponent field biased by 16383.
    static constexpr std::uint16_t kX87Sign = 0x8000;
    static constexpr std::uint16_t kX87ExponentField = 0x7FFF;
    static constexpr std::int32_t kX87Bias = 16383;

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
    static constexpr std::strong_ordering compareMagnitude(BasicSoftExtended a, BasicSoftExtended b);
    static constexpr std::partial_ordering order(BasicSoftExtended a, BasicSoftExtended b);
};

template <class W>
constexpr BasicSoftExtended<W> BasicSoftExtended<W>::fromDouble(double v) {
    const auto bits = std::bit_cast<std::uint64_t>(v);
    const bool negative = (bits & kTop) != 0;
    const auto field = static_cast<std::int32_t>((bits >> kFractionBits) & kExponentField);
    const std::uint64_t fraction = bits & kFractionMask;
    if (field == kExponentField) {
        return fraction == 0 ? make(Kind::Infinite, negative)
                             : make(Kind::NaN, negative, 0, kTop | kQuiet | (fraction << kDroppedBits));
    }
    if (field == 0) {
        if (fraction == 0) return make(Kind::Zero, negative);
        const int shift = std::countl_zero(fraction);  // subnormal: normalise
        return make(Kind::Finite, negative, kLeastSubnormalExponent + 63 - shift, fraction << shift);
    }
    return make(Kind::Finite, negative, field - kBias, (fraction | kHiddenBit) << kDroppedBits);
}

// The store to binary64: one rounding from 64 bits to the bits binary64 keeps
// at this exponent, ties to even.
template <class W>
constexpr double BasicSoftExtended<W>::toDouble() const {
    const std::uint64_t sign = negative_ ? kTop : 0;
    if (kind_ == Kind::Finite && exponent_ >= kLeastNormalExponent && exponent_ <= kBias) {
        // The usual case, a normal result: keep 53 bits. Their hidden bit adds
        // one to the exponent field, and a carry out of them moves into it,
        // up to infinity, as it should.
        const std::uint64_t kept = significand_ >> kDroppedBits;
        const std::uint64_t rest = significand_ & kDroppedMask;
        return std::bit_cast<double>(sign | ((static_cast<std::uint64_t>(exponent_ + kBias - 1) << kFractionBits) + kept +
                                             roundsUp(rest, kDroppedHalf, kept)));
    }
    switch (kind_) {
        case Kind::Zero: return std::bit_cast<double>(sign);
        case Kind::Infinite: return std::bit_cast<double>(sign | kInfinityBits);
        case Kind::NaN: return std::bit_cast<double>(sign | kInfinityBits | ((significand_ >> kDroppedBits) & kFractionMask));
        case Kind::Finite: break;
    }
    // Bits dropped: all of one normal result's, more below the normal range.
    const std::int64_t drop =
        exponent_ >= kLeastNormalExponent ? kDroppedBits : std::int64_t{kDroppedBits} + (kLeastNormalExponent - exponent_);
    if (drop > 64) return std::bit_cast<double>(sign);  // below half the least subnormal
    std::uint64_t kept = drop == 64 ? 0 : significand_ >> drop;
    const std::uint64_t rest = drop == 64 ? significand_ : significand_ & ((std::uint64_t{1} << drop) - 1);
    const std::uint64_t half = std::uint64_t{1} << (drop - 1);
    kept += roundsUp(rest, half, kept);
    if (exponent_ < kLeastNormalExponent) {
        return std::bit_cast<double>(sign | kept);  // the hidden bit here is the least normal, as encoded
    }
    std::int64_t e = exponent_;
    if (kept == kHiddenBit << 1) {
        kept >>= 1;
        ++e;
    }
    if (e > kBias) return std::bit_cast<double>(sign | kInfinityBits);
    return std::bit_cast<double>(sign | (static_cast<std::uint64_t>(e + kBias) << kFractionBits) | (kept & kFractionMask));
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
    assert(!m.isZero());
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
constexpr std::strong_ordering BasicSoftExtended<W>::compareMagnitude(BasicSoftExtended a, BasicSoftExtended b) {
    if (a.exponent_ != b.exponent_) return a.exponent_ <=> b.exponent_;
    return a.significand_ <=> b.significand_;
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
constexpr std::partial_ordering BasicSoftExtended<W>::order(BasicSoftExtended a, BasicSoftExtended b) {
    using std::partial_ordering;
    if (a.kind_ == Kind::NaN || b.kind_ == Kind::NaN) return partial_ordering::unordered;
    if (a.kind_ == Kind::Zero && b.kind_ == Kind::Zero) return partial_ordering::equivalent;
    if (a.negative_ != b.negative_) {
        if (a.kind_ == Kind::Zero) return b.negative_ ? partial_ordering::greater : partial_ordering::less;
        return a.negative_ ? partial_ordering::less : partial_ordering::greater;
    }
    // Same sign: order the magnitudes (zero < finite < infinite), then flip for negatives.
    std::strong_ordering m = std::strong_ordering::equal;
    if (a.kind_ != b.kind_) {
        m = a.kind_ <=> b.kind_;
    } else if (a.kind_ == Kind::Finite) {
        m = compareMagnitude(a, b);
    }
    return a.negative_ ? 0 <=> m : m;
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
