#include "text/decimal_digits.hpp"

#include <array>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace quadrelo {
namespace {

__extension__ typedef unsigned __int128 Uint128;

constexpr std::uint64_t kTen17 = 100000000000000000ULL;

// ---------------------------------------------------------------------------
// A small unsigned big integer of fixed capacity: enough for the exact value
// of any double scaled by the powers of ten used here (below 1300 bits), so
// the slow path never allocates.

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

// ---------------------------------------------------------------------------
// 10^q for every q the digit generator needs, as c * 2^exp2 with c a 128-bit
// integer in [2^127, 2^128) truncated from the exact value: the exact power
// lies in [c, c + 1) * 2^exp2. For 0 <= q <= 55, 10^q = 5^q * 2^q fits and c
// is exact.

struct PowerOfTen {
    std::uint64_t high;
    std::uint64_t low;
    int exp2;
};

constexpr int kMinQ = -300;  // |v| < 1.8e308 needs q >= 17 - 309
constexpr int kMaxQ = 345;   // |v| >= 4.9e-324 needs q <= 17 + 323 + 1
constexpr int kLastExactQ = 55;

constexpr PowerOfTen top128Bits(const BigUnsigned& b, int extraExp2) {
    const int len = b.bitLength();
    return {b.bitsAt(len - 64), b.bitsAt(len - 128), len - 128 + extraExp2};
}

constexpr std::array<PowerOfTen, kMaxQ - kMinQ + 1> makePowersOfTen() {
    std::array<PowerOfTen, kMaxQ - kMinQ + 1> table{};
    BigUnsigned power(1);
    for (int q = 0; q <= kMaxQ; ++q) {
        table[static_cast<std::size_t>(q - kMinQ)] = top128Bits(power, 0);
        power.multiplySmall(10);
    }
    // 10^-n = 2^-n * 5^-n, with 5^-n taken as floor(2^K / 5^n) * 2^-K; repeated
    // floor division by 5 gives exactly that floor.
    constexpr int kK = 64 * 19;
    BigUnsigned inverse;
    inverse.limb[19] = 1;
    inverse.size = 20;
    for (int n = 1; n <= -kMinQ; ++n) {
        inverse.divideSmall(5);
        table[static_cast<std::size_t>(-n - kMinQ)] = top128Bits(inverse, -n - kK);
    }
    return table;
}

constexpr auto kPowersOfTen = makePowersOfTen();

// ---------------------------------------------------------------------------
// x = mantissa * 2^exp2 with the mantissa normalised to [2^52, 2^53).

struct Binary {
    std::uint64_t mantissa;
    int exp2;
    int trailingZeros;  // of the mantissa
};

Binary decompose(std::uint64_t bits) {
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const int biased = static_cast<int>(bits >> 52) & 0x7ff;
    const std::uint64_t mantissa = biased != 0 ? fraction | (std::uint64_t{1} << 52) : fraction;
    const int exp2 = biased != 0 ? biased - 1075 : -1074;
    const int shift = std::countl_zero(mantissa) - 11;
    return {mantissa << shift, exp2 - shift, std::countr_zero(mantissa) + shift};
}

// floor(e * log10(2)), exact for |e| <= 2620.
int floorLog10OfPowerOfTwo(int e) { return (e * 315653) >> 20; }

// y = x * 10^q split into its integer part and where its fraction lies.
enum class Fraction { zero, belowHalf, half, aboveHalf };

struct Scaled {
    std::uint64_t whole;
    Fraction fraction;
};

constexpr std::uint64_t kPowersOfFive[] = {1ULL,
                                           5ULL,
                                           25ULL,
                                           125ULL,
                                           625ULL,
                                           3125ULL,
                                           15625ULL,
                                           78125ULL,
                                           390625ULL,
                                           1953125ULL,
                                           9765625ULL,
                                           48828125ULL,
                                           244140625ULL,
                                           1220703125ULL,
                                           6103515625ULL,
                                           30517578125ULL,
                                           152587890625ULL,
                                           762939453125ULL,
                                           3814697265625ULL,
                                           19073486328125ULL,
                                           95367431640625ULL,
                                           476837158203125ULL,
                                           2384185791015625ULL};

// A wrong entry would make a value that is not a decimal tie look like one.
constexpr bool isPowerOfFiveTable() {
    BigUnsigned power(1);
    for (const std::uint64_t entry : kPowersOfFive) {
        if (power.size != 1 || power.limb[0] != entry) return false;
        power.multiplySmall(5);
    }
    return true;
}
static_assert(isPowerOfFiveTable());
static_assert(sizeof kPowersOfFive / sizeof kPowersOfFive[0] == 23);

constexpr BigUnsigned powerOfFive(int n) {
    BigUnsigned power(1);
    for (int i = 0; i < n; ++i) power.multiplySmall(5);
    return power;
}
static_assert(powerOfFive(27).size == 1 && powerOfFive(27).limb[0] == kFiveTo27);

// Whether y is an integer or exactly halfway between two, decided from the
// powers of two and five in x alone: y = odd * 2^t once 10^q's fives are
// accounted for, which needs 5^n | mantissa when q = -n < 0.
struct Exactness {
    bool integer;
    bool half;
};

Exactness exactness(const Binary& b, int q) {
    int t = 0;
    if (q >= 0) {
        t = b.trailingZeros + b.exp2 + q;
    } else {
        const int n = -q;
        if (n > 22 || b.mantissa % kPowersOfFive[n] != 0) return {false, false};
        t = b.trailingZeros + b.exp2 - n;
    }
    return {t >= 0, t == -1};
}

// The fast path: the 128-bit truncated power gives y from below with an error
// under mantissa * 2^-shift (under 2^-66), none when the power is exact. It
// answers only when that error cannot change the integer part or the side of
// one half; otherwise it reports false and leaves its integer part in `out` as
// the starting guess for the exact path.
bool scaleFast(const Binary& b, int q, Scaled& out) {
    const PowerOfTen& c = kPowersOfTen[static_cast<std::size_t>(q - kMinQ)];
    const Uint128 low = static_cast<Uint128>(b.mantissa) * c.low;
    const Uint128 high = static_cast<Uint128>(b.mantissa) * c.high + (low >> 64);  // bits 64..
    // y = product * 2^-shift; y in [10^16, 10^18) and product in [2^179, 2^181)
    // put shift in [120, 127].
    const int shift = -(b.exp2 + c.exp2);
    const int highShift = shift - 64;
    assert(highShift > 0 && highShift < 64);
    const std::uint64_t whole = static_cast<std::uint64_t>(high >> highShift);
    const Uint128 fraction =
        ((high & ((Uint128{1} << highShift) - 1)) << 64) | static_cast<std::uint64_t>(low);
    out.whole = whole;

    const Exactness e = exactness(b, q);
    if (e.integer) {
        out = {whole + (fraction != 0 ? 1 : 0), Fraction::zero};
        return true;
    }
    if (e.half) {
        out = {whole, Fraction::half};
        return true;
    }
    const Uint128 error = (q >= 0 && q <= kLastExactQ) ? 0 : b.mantissa;
    const Uint128 one = Uint128{1} << shift;
    const Uint128 half = one >> 1;
    if (fraction + error > one) return false;
    if (fraction + error <= half) {
        out.fraction = Fraction::belowHalf;
        return true;
    }
    if (fraction >= half) {
        out.fraction = Fraction::aboveHalf;
        return true;
    }
    return false;
}

// The exact path: y = num / den as big integers; the guess is corrected until
// it is the floor, and the remainder places the fraction.
Scaled scaleExact(const Binary& b, int q, std::uint64_t guess) {
    BigUnsigned num(b.mantissa);
    BigUnsigned den(1);
    if (q >= 0) {
        multiplyByPowerOfFive(num, q);
    } else {
        multiplyByPowerOfFive(den, -q);
    }
    const int t = b.exp2 + q;  // the power of two left of 10^q = 5^q * 2^q
    if (t >= 0) {
        num.shiftLeft(t);
    } else {
        den.shiftLeft(-t);
    }
    BigUnsigned product = den;
    product.multiplySmall(guess);
    while (compare(product, num) > 0) {
        --guess;
        product.subtract(den);
    }
    BigUnsigned rem = num;
    rem.subtract(product);
    while (compare(rem, den) >= 0) {
        ++guess;
        rem.subtract(den);
    }
    if (rem.size == 0) return {guess, Fraction::zero};
    rem.shiftLeft(1);
    const int side = compare(rem, den);
    return {guess, side < 0 ? Fraction::belowHalf : side == 0 ? Fraction::half : Fraction::aboveHalf};
}

Scaled scale(const Binary& b, int q, bool bigIntegerOnly) {
    Scaled s{};
    if (scaleFast(b, q, s) && !bigIntegerOnly) return s;
    return scaleExact(b, q, s.whole);
}

// The eight digits of n < 10^8 as ASCII, first digit in the lowest byte, all
// lanes at once: 4+4 digits in 32-bit lanes, then 2+2 in 16-bit lanes, then
// 1+1 in bytes. Each multiply-shift divides exactly in its range (a / 100 for
// a < 10000, b / 10 for b < 100) and the masks discard what the neighbouring
// lane spills over. One wide store instead of eight narrow ones.
std::uint64_t eightDigits(std::uint32_t n) {
    assert(n < 100000000);
    std::uint64_t v = (n / 10000) | (static_cast<std::uint64_t>(n % 10000) << 32);
    const std::uint64_t hundreds = ((v * 10486) >> 20) & 0x0000007F0000007FULL;
    v = hundreds | ((v - hundreds * 100) << 16);
    const std::uint64_t tens = ((v * 103) >> 10) & 0x000F000F000F000FULL;
    v = tens | ((v - tens * 10) << 8);
    return v + 0x3030303030303030ULL;
}

static_assert(std::endian::native == std::endian::little, "digits are stored lowest byte first");

// n in [10^16, 10^17): exactly 17 digits.
void writeSeventeen(std::uint64_t n, char* out) {
    assert(n >= kTen17 / 10 && n < kTen17);
    const std::uint64_t high = n / 100000000;  // 9 digits
    const std::uint64_t middle = eightDigits(static_cast<std::uint32_t>(high % 100000000));
    const std::uint64_t low = eightDigits(static_cast<std::uint32_t>(n % 100000000));
    out[0] = static_cast<char>('0' + high / 100000000);
    std::memcpy(out + 1, &middle, 8);
    std::memcpy(out + 9, &low, 8);
}

// One named result, so it is built in the caller's storage.
DecimalDigits generate(double v, bool bigIntegerOnly) {
    assert(std::isfinite(v));
    DecimalDigits d;
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(v);
    if ((bits << 1) == 0) {
        d.count = 0;
        d.exponent = 1;
        return d;
    }
    const Binary b = decompose(bits);
    // 2^(52+exp2) <= x, so this never exceeds P and falls short by at most one.
    int p = floorLog10OfPowerOfTwo(52 + b.exp2) + 1;
    Scaled s = scale(b, 17 - p, bigIntegerOnly);
    if (s.whole >= kTen17) {
        ++p;
        s = scale(b, 17 - p, bigIntegerOnly);
    }
    const bool up =
        s.fraction == Fraction::aboveHalf || (s.fraction == Fraction::half && (s.whole & 1) != 0);
    const std::uint64_t n = s.whole + (up ? 1 : 0);
    if (n == kTen17) {
        d.digits[0] = '1';
        d.count = 1;
        d.exponent = p + 1;
        return d;
    }
    writeSeventeen(n, d.digits);
    d.count = 17;
    d.exponent = p;
    if (up) {
        while (d.digits[d.count - 1] == '0') --d.count;
    }
    return d;
}

}  // namespace

DecimalDigits decimalDigits(double v) { return generate(v, false); }

DecimalDigits decimalDigitsByBigInteger(double v) { return generate(v, true); }

}  // namespace quadrelo
