#pragma once
// A deliberately plain, slow reading of a real token, kept apart from the
// program's reader so that tests and the fuzz target can check one against the
// other. It splits the token into its pieces with string operations, rounds
// the digit string to 28 significant digits by comparing the dropped tail with
// "5000...", and finds the nearest double by exact big-integer division.
// Header-only: the fuzz target includes it too.

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quadrelo::slow_reader {

// Natural numbers as little-endian 32-bit limbs, no leading zero limbs.
class BigNat {
public:
    BigNat() = default;
    explicit BigNat(std::uint64_t v) {
        while (v != 0) {
            limbs_.push_back(static_cast<std::uint32_t>(v));
            v >>= 32;
        }
    }

    bool isZero() const { return limbs_.empty(); }

    void mulAdd(std::uint32_t factor, std::uint32_t addend) {
        std::uint64_t carry = addend;
        for (auto& limb : limbs_) {
            const std::uint64_t t = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
        trim();
    }

    void shiftLeft(std::size_t bits) {
        if (isZero()) return;
        const std::size_t words = bits / 32, rest = bits % 32;
        std::vector<std::uint32_t> out(words, 0);
        std::uint32_t carry = 0;
        for (auto limb : limbs_) {
            out.push_back(rest == 0 ? limb : static_cast<std::uint32_t>((limb << rest) | carry));
            carry = rest == 0 ? 0 : limb >> (32 - rest);
        }
        if (carry != 0) out.push_back(carry);
        limbs_ = std::move(out);
    }

    void shiftRightOne() {
        for (std::size_t i = 0; i < limbs_.size(); ++i) {
            const std::uint32_t high = i + 1 < limbs_.size() ? limbs_[i + 1] << 31 : 0;
            limbs_[i] = (limbs_[i] >> 1) | high;
        }
        trim();
    }

    // Requires *this >= other.
    void subtract(const BigNat& other) {
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < limbs_.size(); ++i) {
            std::int64_t t = std::int64_t{limbs_[i]} - borrow - (i < other.limbs_.size() ? std::int64_t{other.limbs_[i]} : 0);
            borrow = t < 0 ? 1 : 0;
            if (t < 0) t += std::int64_t{1} << 32;
            limbs_[i] = static_cast<std::uint32_t>(t);
        }
        assert(borrow == 0 && other.limbs_.size() <= limbs_.size());
        trim();
    }

    std::int64_t bitLength() const {
        if (isZero()) return 0;
        std::uint32_t top = limbs_.back();
        std::int64_t bits = static_cast<std::int64_t>(limbs_.size() - 1) * 32;
        while (top != 0) {
            ++bits;
            top >>= 1;
        }
        return bits;
    }

    friend int compare(const BigNat& a, const BigNat& b) {
        if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
        for (std::size_t i = a.limbs_.size(); i-- > 0;) {
            if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
        }
        return 0;
    }

private:
    void trim() {
        while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
    }
    std::vector<std::uint32_t> limbs_;
};

inline BigNat fromDecimalDigits(std::string_view digits) {
    BigNat n;
    for (char c : digits) n.mulAdd(10, static_cast<std::uint32_t>(c - '0'));
    return n;
}

inline BigNat powerOfTen(std::int64_t exponent) {
    BigNat n(1);
    for (std::int64_t i = 0; i < exponent; ++i) n.mulAdd(10, 0);
    return n;
}

// floor(num / den) for a quotient known to be below 2^55; num becomes the remainder.
inline std::uint64_t smallQuotient(BigNat& num, BigNat den) {
    den.shiftLeft(55);
    std::uint64_t q = 0;
    for (int bit = 55; bit >= 0; --bit) {
        if (bit < 55) den.shiftRightOne();
        if (compare(num, den) >= 0) {
            num.subtract(den);
            q |= std::uint64_t{1} << bit;
        }
    }
    return q;
}

// The double nearest to num/den (both nonzero), ties to even.
inline double nearestDoubleOfRatio(const BigNat& num, const BigNat& den) {
    // Pick the binary exponent e so that num / (den * 2^e) has 53 bits, or
    // fewer at the bottom of the subnormal range.
    std::int64_t e = num.bitLength() - den.bitLength() - 53;
    for (;;) {
        const std::int64_t exponent = std::max<std::int64_t>(e, -1074);
        BigNat n = num, d = den;
        if (exponent < 0) n.shiftLeft(static_cast<std::size_t>(-exponent));
        else d.shiftLeft(static_cast<std::size_t>(exponent));
        std::uint64_t q = smallQuotient(n, d);
        if (q >= (std::uint64_t{1} << 53)) {
            e = exponent + 1;
            continue;
        }
        if (q < (std::uint64_t{1} << 52) && exponent > -1074) {
            --e;
            continue;
        }
        n.shiftLeft(1);  // twice the remainder against the divisor
        const int half = compare(n, d);
        if (half > 0 || (half == 0 && (q & 1) != 0)) ++q;
        // Exact unless it passes the top of the range, where it gives infinity.
        return std::ldexp(static_cast<double>(q), static_cast<int>(exponent));
    }
}

inline bool allOf(std::string_view s, bool (*pred)(char)) { return std::all_of(s.begin(), s.end(), pred); }
inline bool isDecimalDigit(char c) { return c >= '0' && c <= '9'; }

inline std::string lowered(std::string_view s) {
    std::string out(s);
    for (auto& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// Reads a real token the slow way; nullopt when the token is rejected.
inline std::optional<double> slowReadReal(std::string_view token) {
    if (token.empty()) return std::nullopt;
    const bool negative = token.front() == '-';
    if (token.front() == '-' || token.front() == '+') token.remove_prefix(1);
    if (token.empty()) return std::nullopt;
    const auto withSign = [negative](double v) { return negative ? -v : v; };

    if (std::string_view(".0123456789Ee").find(token.front()) == std::string_view::npos) {
        const std::string word = lowered(token);
        if (word == "inf") return withSign(std::numeric_limits<double>::infinity());
        if (word == "nan") return std::numeric_limits<double>::quiet_NaN();
        return std::nullopt;
    }

    // Split into mantissa and exponent at the first E or e.
    const std::size_t ePos = token.find_first_of("Ee");
    const std::string_view mantissa = token.substr(0, ePos);
    std::string_view exponentText;
    if (ePos != std::string_view::npos) {
        exponentText = token.substr(ePos + 1);
        if (exponentText.empty()) return std::nullopt;
    }

    // Mantissa: digits with at most one point.
    const std::size_t pointPos = mantissa.find('.');
    const std::string_view intPart = mantissa.substr(0, pointPos);
    const std::string_view fracPart = pointPos == std::string_view::npos ? std::string_view{} : mantissa.substr(pointPos + 1);
    if (!allOf(intPart, isDecimalDigit) || !allOf(fracPart, isDecimalDigit)) return std::nullopt;

    // Exponent: optional sign, then only digits (possibly none).
    bool exponentNegative = false;
    if (!exponentText.empty() && (exponentText.front() == '+' || exponentText.front() == '-')) {
        exponentNegative = exponentText.front() == '-';
        exponentText.remove_prefix(1);
    }
    if (!allOf(exponentText, isDecimalDigit)) return std::nullopt;

    // value = 0.<digits> x 10^point, leading zeros stripped from digits.
    std::string digits = std::string(intPart) + std::string(fracPart);
    std::int64_t point = static_cast<std::int64_t>(intPart.size());
    const std::size_t firstNonzero = digits.find_first_not_of('0');
    if (firstNonzero == std::string::npos) return withSign(0.0);
    digits.erase(0, firstNonzero);
    point -= static_cast<std::int64_t>(firstNonzero);

    const std::size_t expStart = std::min(exponentText.find_first_not_of('0'), exponentText.size());
    const std::string_view expDigits = exponentText.substr(expStart);
    if (expDigits.size() > 9) return withSign(exponentNegative ? 0.0 : std::numeric_limits<double>::infinity());
    const std::int64_t exponent = expDigits.empty() ? 0 : std::stoll(std::string(expDigits));
    point += exponentNegative ? -exponent : exponent;

    // Keep 28 significant digits; the dropped tail, compared with one half,
    // decides whether the kept integer goes up by one (ties to even).
    bool roundUp = false;
    if (digits.size() > 28) {
        const std::string tail = digits.substr(28);
        digits.resize(28);
        const std::string half = std::string("5").append(tail.size() - 1, '0');
        roundUp = tail > half || (tail == half && (digits.back() - '0') % 2 == 1);
    }
    // value = integer(digits) x 10^scale, and 10^(point-1) <= value <= 10^point.
    const std::int64_t scale = point - static_cast<std::int64_t>(digits.size());
    if (roundUp) {
        std::size_t k = digits.size();
        while (k > 0 && digits[k - 1] == '9') digits[--k] = '0';
        if (k == 0) digits.insert(digits.begin(), '1');
        else ++digits[k - 1];
    }

    if (point > 400) return withSign(std::numeric_limits<double>::infinity());
    if (point < -400) return withSign(0.0);
    const BigNat num = fromDecimalDigits(digits + std::string(static_cast<std::size_t>(std::max<std::int64_t>(scale, 0)), '0'));
    const BigNat den = powerOfTen(std::max<std::int64_t>(-scale, 0));
    return withSign(nearestDoubleOfRatio(num, den));
}

}  // namespace quadrelo::slow_reader
