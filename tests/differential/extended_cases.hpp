#pragma once
// The portable extended type against the x87 unit, bit for bit: random
// operands weighted to the cases where a 64-bit significand and binary64
// part ways (exact ties at 64 bits, a second rounding at the store, subnormal
// and overflowing results, signed zeros, infinities, NaN, invalid operations,
// products near and above 2^63 for the integer rounding). Each operation's
// 80-bit result is compared, and so are the binary64 bits it is stored as.
// Only meaningful where long double is the x87 format.

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string>

#include "matrix/soft_extended.hpp"

namespace quadrelo::differential {

static_assert(std::numeric_limits<long double>::digits == 64, "the reference is the x87 unit");

enum class Op { Add, Subtract, Multiply, Divide, ProductStep, RoundToEven, Compare, Count };

inline const char* opName(Op op) {
    static constexpr std::array<const char*, static_cast<int>(Op::Count)> kNames = {
        "add", "subtract", "multiply", "divide", "product step", "round to even", "compare"};
    return kNames[static_cast<std::size_t>(op)];
}

struct Encoding {
    std::uint16_t signExponent;
    std::uint64_t significand;
    friend bool operator==(const Encoding&, const Encoding&) = default;
};

inline Encoding hardwareEncoding(long double v) {
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &v, sizeof v);
    Encoding e{};
    std::memcpy(&e.significand, bytes, 8);
    std::memcpy(&e.signExponent, bytes + 8, 2);
    return e;
}

template <class Soft>
Encoding softEncoding(const Soft& v) {
    const auto e = v.x87Encoding();
    return {e.signExponent, e.significand};
}

inline std::uint64_t bitsOf(double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

inline double fromBits(std::uint64_t b) {
    double v;
    std::memcpy(&v, &b, sizeof v);
    return v;
}

// Operands for one case, drawn so that most cases land where rounding is hard.
class CaseMaker {
public:
    explicit CaseMaker(std::uint64_t seed) : rng_(seed) {}

    struct Case {
        double a, b, c;
    };

    Case next(Op op) {
        const int ea = exponentNear(0, 40);
        int eb = ea;
        switch (op) {
            case Op::Add:
            case Op::Subtract:
            case Op::ProductStep:
            case Op::Compare:
                eb = ea + pick(-75, 75);  // alignment shifts across both roundings
                break;
            case Op::Multiply:
            case Op::Divide: {
                // The result's exponent near the subnormal, overflow or ordinary ranges.
                const int zone = pick(0, 2);
                const int target = zone == 0 ? pick(-1130, -1015) : zone == 1 ? pick(1015, 1030) : pick(-60, 60);
                eb = op == Op::Multiply ? target - ea : ea - target;
                break;
            }
            case Op::RoundToEven:
                eb = pick(-3, 66) - ea;  // products from below one half to above 2^63
                break;
            case Op::Count: break;
        }
        if ((op == Op::Add || op == Op::Subtract || op == Op::Multiply) && pick(0, 7) == 0) {
            return secondRounding(op, ea);
        }
        Case c{operand(ea), operand(eb), 0.0};
        if (op == Op::ProductStep || op == Op::Divide) {
            c.c = operand(ea + eb + pick(-70, 70));
        }
        return c;
    }

private:
    std::mt19937_64 rng_;

    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    std::uint64_t bits() { return rng_(); }

    // Operands whose exact result lies just off the midpoint of two binary64
    // neighbours, close enough that rounding to 64 bits lands on the midpoint
    // (or, for some tails, just keeps off it): the store must then round a
    // second time, to even.
    Case secondRounding(Op op, int e) {
        const double tail = std::ldexp(static_cast<double>(bits() >> 24), -40 - pick(0, 14));  // below 2^-41 .. 2^-55
        const double sign = pick(0, 1) != 0 ? -1.0 : 1.0;
        if (op == Op::Multiply) {
            // (1 + 2^-52)(1.5 + t 2^-12) = 1.5 + t 2^-12 + 1.5 2^-52 + t 2^-64: the 2^-53 is the half-way bit.
            return {sign * std::ldexp(1 + 0x1p-52, e), std::ldexp(1.5 + tail * 0x1p-11, pick(-20, 20)), 0.0};
        }
        const double a = std::ldexp(static_cast<double>((bits() >> 11) | (std::uint64_t{1} << 52)), e - 52);
        const double b = std::ldexp(1 + tail, e - 53);  // half an ulp of a, and a tail below 64 bits or inside
        return {sign * a, op == Op::Subtract ? -sign * b : sign * b, 0.0};
    }

    int exponentNear(int centre, int spread) { return centre + pick(-spread, spread); }

    double special() {
        static constexpr std::array<double, 9> kValues = {
            0.0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::denorm_min(),
            std::numeric_limits<double>::min(), std::numeric_limits<double>::max(), 1.0, 0.5, 1.5, 0x1p63};
        const int which = pick(0, static_cast<int>(kValues.size()));
        double v;
        if (which == static_cast<int>(kValues.size())) {  // a quiet NaN with a random payload
            v = fromBits(0x7FF8000000000000u | (bits() & 0x7FFFFFFFFFFFFu) | (pick(0, 3) == 0 ? 1u : 0u));
        } else {
            v = kValues[static_cast<std::size_t>(which)];
        }
        return pick(0, 1) != 0 ? -v : v;
    }

    // A value about 2^e: a full or a short significand (few bits set makes
    // exact ties at 64 bits likely), sometimes one of the special values or
    // arbitrary bits.
    double operand(int e) {
        const int kind = pick(0, 99);
        if (kind < 8) return special();
        if (kind < 16) return fromBits(bits());
        int width = 53;
        if (kind < 60) width = pick(1, 40);
        std::uint64_t m = (bits() >> (64 - width)) | (std::uint64_t{1} << (width - 1)) | 1u;
        if (width == 1) m = 1;
        const double v = std::ldexp(static_cast<double>(m), e - width + 1);
        return pick(0, 1) != 0 ? -v : v;
    }
};

// What makes a case hard, judged on the x87 result of the operation's main
// expression; the differential run counts these to show the weighting.
struct HardCases {
    long long secondRounding = 0;  // stored result differs from binary64 arithmetic
    long long subnormal = 0;       // stored result is subnormal
    long long overflow = 0;        // finite operands, infinite stored result
    long long zero = 0;            // a zero result
    long long nonFinite = 0;       // an infinite or NaN operand or result
    long long above2to63 = 0;      // integer rounding of a product of magnitude >= 2^63

    void count(Op op, const CaseMaker::Case& k) {
        using L = long double;
        double direct = 0;
        L wide = 0;
        switch (op) {
            case Op::Add: direct = k.a + k.b; wide = L(k.a) + L(k.b); break;
            case Op::Subtract: direct = k.a - k.b; wide = L(k.a) - L(k.b); break;
            case Op::Multiply:
            case Op::RoundToEven: direct = k.a * k.b; wide = L(k.a) * L(k.b); break;
            case Op::Divide: direct = k.a / k.b; wide = L(k.a) / L(k.b); break;
            case Op::ProductStep: direct = k.c + k.a * k.b; wide = L(k.c) + L(k.a) * L(k.b); break;
            case Op::Compare:
            case Op::Count: return;
        }
        const auto stored = static_cast<double>(wide);
        const bool finiteIn = std::isfinite(k.a) && std::isfinite(k.b) && std::isfinite(k.c);
        if (!finiteIn || !std::isfinite(stored)) ++nonFinite;
        if (finiteIn && std::isinf(stored)) ++overflow;
        if (std::fpclassify(stored) == FP_SUBNORMAL) ++subnormal;
        if (stored == 0) ++zero;
        if (bitsOf(stored) != bitsOf(direct) && !std::isnan(stored)) ++secondRounding;
        if (op == Op::RoundToEven && std::isfinite(wide) && std::fabs(wide) >= 0x1p63L) ++above2to63;
    }
};

// One case of one operation on both types; empty when they agree, else what differs.
template <class Soft>
std::string mismatch(Op op, const CaseMaker::Case& k) {
    using L = long double;
    std::ostringstream out;
    auto compare = [&out](const char* what, L hw, Soft sw) {
        if (hardwareEncoding(hw) != softEncoding(sw)) out << what << ": 80-bit results differ; ";
        if (bitsOf(static_cast<double>(hw)) != bitsOf(static_cast<double>(sw))) out << what << ": stored bits differ; ";
    };
    const L ha = k.a, hb = k.b, hc = k.c;
    const Soft sa = k.a, sb = k.b, sc = k.c;
    switch (op) {
        case Op::Add: compare("a+b", ha + hb, sa + sb); break;
        case Op::Subtract: compare("a-b", ha - hb, sa - sb); compare("-a/b", -ha / hb, -sa / sb); break;
        case Op::Multiply: compare("a*b", ha * hb, sa * sb); break;
        case Op::Divide:
            compare("a/b", ha / hb, sa / sb);
            compare("(a*c)/b", (ha * hc) / hb, (sa * sc) / sb);  // a dividend of 64 bits
            break;
        case Op::ProductStep:
            compare("c+a*b", hc + ha * hb, sc + sa * sb);
            compare("c-a*b", hc - ha * hb, sc - sa * sb);
            break;
        case Op::RoundToEven: {
            const L hp = ha * hb;
            const Soft sp = sa * sb;
            const L hr = std::nearbyint(hp);
            const Soft sr = sp.roundedToEven();
            compare("round(a*b)", hr, sr);
            const L lo = -0x1p63L, hi = 0x1p63L;
            if ((hr < lo) != (sr < Soft(-0x1p63)) || (hr >= hi) != (sr >= Soft(0x1p63))) out << "range test differs; ";
            if (std::isfinite(hr) && hr >= lo && hr < hi &&
                static_cast<std::int64_t>(hr) != static_cast<std::int64_t>(sr)) {
                out << "integer differs; ";
            }
            break;
        }
        case Op::Compare:
            if ((ha < hb) != (sa < sb) || (ha <= hb) != (sa <= sb) || (ha > hb) != (sa > sb) ||
                (ha >= hb) != (sa >= sb) || (ha == hb) != (sa == sb) || (ha != hb) != (sa != sb)) {
                out << "comparison differs; ";
            }
            break;
        case Op::Count: break;
    }
    std::string text = out.str();
    if (!text.empty()) {
        std::ostringstream where;
        where << opName(op) << " a=" << std::hexfloat << k.a << " b=" << k.b << " c=" << k.c << ": " << text;
        text = where.str();
    }
    return text;
}

}  // namespace quadrelo::differential
