// The real syntax: a signed decimal numeral or one of the words Inf and Nan.

#include "numbers/number_syntax.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "numbers/nearest_double.hpp"

namespace quadrelo {
namespace {

// Only this many significant digits of a numeral take part in its value; the
// ones after them only decide the rounding of those.
constexpr int kSignificantDigits = 28;

// An exponent stops growing here. Any nonzero numeral with an exponent this
// large is far outside the binary64 range either way, and the ceiling keeps
// every exponent sum well inside 64 bits whatever number of digits is typed.
constexpr std::int64_t kExponentCeiling = 1'000'000'000'000'000LL;

// Beyond these decimal magnitudes the result is settled without conversion:
// a value of at least 10^310 rounds to infinity, one below 10^-330 (less than
// half the smallest subnormal, about 2.47e-324) rounds to zero.
constexpr std::int64_t kInfinityExponent = 310;
constexpr std::int64_t kZeroExponent = -330;

// A numeral reduced to value = 0.D1 D2 ... Dn x 10^pointExponent, where D1 is
// its first nonzero digit and n is at most kSignificantDigits.
struct Numeral {
    std::array<char, kSignificantDigits> digits{};
    int count = 0;
    std::int64_t pointExponent = 0;
    std::int64_t droppedCount = 0;  // significant digits after the kept ones
    char firstDropped = '0';
    bool nonzeroAfterFirstDropped = false;
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsIgnoringCase(std::string_view text, std::string_view lowerWord) {
    return text.size() == lowerWord.size() &&
           std::equal(text.begin(), text.end(), lowerWord.begin(),
                      [](char a, char b) { return lowerAscii(a) == b; });
}

std::optional<double> readWord(std::string_view rest, bool negative) {
    if (equalsIgnoringCase(rest, "inf")) {
        const double inf = std::numeric_limits<double>::infinity();
        return negative ? -inf : inf;
    }
    if (equalsIgnoringCase(rest, "nan")) return std::numeric_limits<double>::quiet_NaN();
    return std::nullopt;
}

void takeDigit(Numeral& numeral, char c, bool inFraction) {
    const bool leadingZero = numeral.count == 0 && c == '0';
    if (leadingZero) {
        if (inFraction) --numeral.pointExponent;
        return;
    }
    if (!inFraction) ++numeral.pointExponent;
    if (numeral.count < kSignificantDigits) {
        numeral.digits[static_cast<std::size_t>(numeral.count++)] = c;
    } else {
        if (numeral.droppedCount == 0) numeral.firstDropped = c;
        else if (c != '0') numeral.nonzeroAfterFirstDropped = true;
        ++numeral.droppedCount;
    }
}

// Takes the digits at position i onwards and moves i past them.
void takeDigitRun(Numeral& numeral, std::string_view text, std::size_t& i, bool inFraction) {
    for (; i < text.size() && isDigit(text[i]); ++i) takeDigit(numeral, text[i], inFraction);
}

// The part after "E" or "e": an optional sign and digits to the end of the
// token, at least one character in all. A sign without digits is exponent 0.
// Eighteen digits cannot overflow 64 bits; only longer exponents need the
// ceiling checked digit by digit.
[[gnu::always_inline]] inline std::optional<std::int64_t> scanExponent(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const char* p = text.data();
    const char* const end = p + text.size();
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    std::int64_t value = 0;
    const char* const unchecked = end - p > 18 ? p + 18 : end;
    for (; p != unchecked; ++p) {
        const auto d = static_cast<unsigned>(*p - '0');
        if (d > 9) return std::nullopt;
        value = value * 10 + d;
    }
    for (; p != end; ++p) {
        const auto d = static_cast<unsigned>(*p - '0');
        if (d > 9) return std::nullopt;
        if (value < kExponentCeiling) value = value * 10 + d;
    }
    value = std::min(value, kExponentCeiling);
    return negative ? -value : value;
}

// The numeral after the sign: integer digits, "." and fraction digits, then
// the exponent part, each optional.
std::optional<Numeral> scanNumeral(std::string_view text) {
    Numeral numeral;
    std::size_t i = 0;
    takeDigitRun(numeral, text, i, false);
    if (i < text.size() && text[i] == '.') {
        ++i;
        takeDigitRun(numeral, text, i, true);
    }
    if (i == text.size()) return numeral;
    if (text[i] != 'E' && text[i] != 'e') return std::nullopt;
    const auto exponent = scanExponent(text.substr(i + 1));
    if (!exponent) return std::nullopt;
    numeral.pointExponent += *exponent;
    return numeral;
}

// Rounds the kept digits by the dropped ones, half to even.
void roundKeptDigits(Numeral& numeral) {
    if (numeral.droppedCount == 0) return;
    const bool lastKeptOdd = (numeral.digits[kSignificantDigits - 1] - '0') % 2 != 0;
    const bool up = numeral.firstDropped > '5' ||
                    (numeral.firstDropped == '5' && (numeral.nonzeroAfterFirstDropped || lastKeptOdd));
    if (!up) return;
    for (int k = kSignificantDigits - 1; k >= 0; --k) {
        char& d = numeral.digits[static_cast<std::size_t>(k)];
        if (d != '9') {
            ++d;
            return;
        }
        d = '0';
    }
    // 999...9 carried over into 1000...0: one digit more before the point.
    numeral.digits[0] = '1';
    numeral.count = 1;
    ++numeral.pointExponent;
}

// The nearest double to the kept digits. glibc's strtod rounds the exact
// decimal value of its input correctly (to nearest, ties to even, in the
// default rounding mode), and the text handed to it states the kept digits
// and their power of ten exactly, so this is the one and only rounding. The
// text carries no decimal point, so the locale's radix character plays no part.
double nearestDouble(const Numeral& numeral) {
    if (numeral.count == 0) return 0.0;
    if (numeral.pointExponent >= kInfinityExponent) return std::numeric_limits<double>::infinity();
    if (numeral.pointExponent < kZeroExponent) return 0.0;

    std::array<char, kSignificantDigits + 24> text{};
    char* end = std::copy_n(numeral.digits.begin(), numeral.count, text.begin());
    *end++ = 'e';
    end = std::to_chars(end, text.end() - 1, numeral.pointExponent - numeral.count).ptr;
    *end = '\0';

    const int savedErrno = errno;  // strtod reports subnormal and infinite results in errno
    const double value = std::strtod(text.data(), nullptr);
    errno = savedErrno;
    return value;
}

// ---------------------------------------------------------------------------
// The fast reading: the first 19 significant digits fit in 64 bits, and most
// numerals have no more. It scans the same syntax as scanNumeral.

constexpr int kWordDigits = 19;

// value = w * 10^q when no digit after the first 19 is nonzero; otherwise
// the 28-digit value lies in [w, w + 1] * 10^q.
struct Leading {
    std::uint64_t w = 0;
    std::int64_t q = 0;
    bool nonzeroTail = false;
};

// Eight ASCII digits at once, first digit in the lowest byte (the digits as
// they stand in memory on a little-endian machine).
bool eightDigits(std::uint64_t v) {
    // A byte below '0' wraps its subtraction past 0x7F, one above '9' carries
    // its addition of 0x46 past it; the borrows and carries between bytes
    // only happen where some byte already set its top bit.
    return (((v + 0x4646464646464646ULL) | (v - 0x3030303030303030ULL)) & 0x8080808080808080ULL) == 0;
}

// Their value: neighbouring digits joined into pairs (each below 100, so no
// byte overflows into the next), then pairs joined by two multiplications
// whose upper halves hold pair0 * 10^6 + pair2 * 10^2 and pair1 * 10^4 + pair3.
std::uint32_t valueOfEightDigits(std::uint64_t v) {
    v -= 0x3030303030303030ULL;
    v = v * 10 + (v >> 8);
    constexpr std::uint64_t kPairs = 0x000000FF000000FFULL;
    const std::uint64_t outer = (v & kPairs) * (100 + (1000000ULL << 32));
    const std::uint64_t inner = ((v >> 16) & kPairs) * (1 + (10000ULL << 32));
    return static_cast<std::uint32_t>((outer + inner) >> 32);
}

static_assert(std::endian::native == std::endian::little, "eight digits are read lowest byte first");

// The digits from p onwards, while they are digits, appended to w (which
// wraps past 19 digits: the caller counts them). Returns the end of the run.
const char* accumulateDigits(const char* p, const char* end, std::uint64_t& w) {
    for (; p != end && isDigit(*p); ++p) w = w * 10 + static_cast<unsigned>(*p - '0');
    return p;
}

// The same, eight at a time while it can: fractions are where long runs of
// digits stand.
const char* accumulateManyDigits(const char* p, const char* end, std::uint64_t& w) {
    std::uint64_t chunk = 0;
    while (end - p >= 8 && (std::memcpy(&chunk, p, 8), eightDigits(chunk))) {
        w = w * 100000000 + valueOfEightDigits(chunk);
        p += 8;
    }
    return accumulateDigits(p, end, w);
}

// The digits of a numeral with more than 19 significant ones: the integer
// digits [intBegin, intEnd) start with a nonzero one (or there are none),
// the fraction digits are [fracBegin, fracEnd).
Leading firstNineteen(const char* intBegin, const char* intEnd, const char* fracBegin, const char* fracEnd) {
    Leading n;
    int kept = 0;
    const auto take = [&](char c, int weightPerKept, int weightPerDropped) {
        const auto d = static_cast<unsigned>(c - '0');
        if (kept < kWordDigits) {
            n.w = n.w * 10 + d;
            ++kept;
            n.q += weightPerKept;
        } else {
            n.nonzeroTail |= d != 0;
            n.q += weightPerDropped;
        }
    };
    for (const char* p = intBegin; p != intEnd; ++p) take(*p, 0, 1);
    const char* p = fracBegin;
    if (kept == 0) {
        for (; *p == '0'; ++p) --n.q;  // a nonzero digit follows: there are significant ones
    }
    for (; p != fracEnd; ++p) take(*p, -1, 0);
    return n;
}

std::optional<Leading> scanLeading(std::string_view text) {
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p != end && *p == '0') ++p;
    const char* const intBegin = p;
    std::uint64_t w = 0;
    p = accumulateDigits(p, end, w);
    const char* const intEnd = p;
    const char* fracBegin = p;
    if (p != end && *p == '.') {
        fracBegin = ++p;
        p = accumulateManyDigits(p, end, w);
    }
    const char* const fracEnd = p;
    std::int64_t exponent = 0;
    if (p != end) {
        if (*p != 'E' && *p != 'e') return std::nullopt;
        const auto e = scanExponent(std::string_view(p + 1, static_cast<std::size_t>(end - p - 1)));
        if (!e) return std::nullopt;
        exponent = *e;
    }
    // Digits counted with the fraction's leading zeros; only when there are
    // more than a word holds do those zeros need to be told apart.
    std::int64_t significant = (intEnd - intBegin) + (fracEnd - fracBegin);
    if (significant > kWordDigits && intBegin == intEnd) {
        const char* z = fracBegin;
        while (z != fracEnd && *z == '0') ++z;
        significant -= z - fracBegin;
    }
    if (significant <= kWordDigits) return Leading{w, exponent - (fracEnd - fracBegin), false};
    Leading n = firstNineteen(intBegin, intEnd, fracBegin, fracEnd);
    n.q += exponent;
    return n;
}

// The exact reading, for whatever the fast one leaves undecided.
double readExactly(std::string_view numeralText) {
    auto numeral = scanNumeral(numeralText);
    roundKeptDigits(*numeral);
    return nearestDouble(*numeral);
}

// The magnitude of a numeral that has the syntax. Up to 19 significant
// digits w * 10^q is exact; past them, when w * 10^q and (w + 1) * 10^q round
// to the same double, so does everything between, the 28-digit value too.
std::optional<double> readNumeral(std::string_view text) {
    const auto n = scanLeading(text);
    if (!n) return std::nullopt;
    if (n->w == 0) return 0.0;
    const auto low = nearestDoubleFast(n->w, n->q);
    if (low && !n->nonzeroTail) return low;
    if (low) {
        const auto high = nearestDoubleFast(n->w + 1, n->q);
        if (high == low) return low;
    }
    return readExactly(text);
}

}  // namespace

std::optional<double> parseRealToken(std::string_view token) {
    bool negative = false;
    if (!token.empty() && (token[0] == '+' || token[0] == '-')) {
        negative = token[0] == '-';
        token.remove_prefix(1);
    }
    if (token.empty()) return std::nullopt;

    const char first = token[0];
    if (first != '.' && first != 'E' && first != 'e' && !isDigit(first)) return readWord(token, negative);

    const auto magnitude = readNumeral(token);
    if (!magnitude) return std::nullopt;
    return negative ? -*magnitude : *magnitude;
}

}  // namespace quadrelo
