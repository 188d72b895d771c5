#pragma once
// A slow reference for the real-number texts: it works on the complete
// decimal expansion of each double (mantissa * 5^k or mantissa * 2^k in base
// 10^9) and builds every text digit by digit from the rules, with plain
// strings. It shares no code with the formatter; the property tests and the
// number differential check the formatter against it.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace quadrelo::slow_texts {

inline constexpr std::uint64_t kBase = 1000000000;  // base of the reference's big numbers

using Big = std::vector<std::uint64_t>;  // little-endian limbs below kBase

inline Big timesSmall(const Big& a, std::uint64_t m) {  // m < kBase
    Big r;
    std::uint64_t carry = 0;
    for (std::uint64_t limb : a) {
        const std::uint64_t cur = limb * m + carry;
        r.push_back(cur % kBase);
        carry = cur / kBase;
    }
    while (carry != 0) {
        r.push_back(carry % kBase);
        carry /= kBase;
    }
    return r;
}

// a * m for m < 2^53, as a * (high * 10^9 + low).
inline Big timesMantissa(const Big& a, std::uint64_t m) {
    const std::uint64_t high = m / kBase;
    const std::uint64_t low = m % kBase;
    std::vector<std::uint64_t> acc(a.size() + 2, 0);
    for (std::size_t i = 0; i < a.size(); ++i) {
        acc[i] += a[i] * low;
        acc[i + 1] += a[i] * high;
    }
    Big r;
    std::uint64_t carry = 0;
    for (std::uint64_t v : acc) {
        const std::uint64_t cur = v + carry;
        r.push_back(cur % kBase);
        carry = cur / kBase;
    }
    while (!r.empty() && r.back() == 0) r.pop_back();
    return r;
}

inline const std::vector<Big>& powerTable(std::uint64_t base, int count) {
    static std::vector<Big> fives;
    static std::vector<Big> twos;
    std::vector<Big>& table = base == 5 ? fives : twos;
    if (table.empty()) {
        table.push_back(Big{1});
        for (int i = 1; i < count; ++i) table.push_back(timesSmall(table.back(), base));
    }
    return table;
}

// The exact |v| as its first digits and whether anything nonzero follows:
// |v| = 0.leading[tail] * 10^exponent.
struct Expansion {
    std::string leading;  // at least 30 digits, first one nonzero
    bool nonzeroTail = false;
    int exponent = 0;
};

inline Expansion expand(double v) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(v);
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const std::uint64_t mantissa = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
    const int exp2 = biased == 0 ? -1074 : biased - 1075;
    // |v| = mantissa * 2^exp2 = (mantissa * 5^-exp2) * 10^exp2 when exp2 < 0.
    const Big n = exp2 >= 0 ? timesMantissa(powerTable(2, 972)[static_cast<std::size_t>(exp2)], mantissa)
                            : timesMantissa(powerTable(5, 1075)[static_cast<std::size_t>(-exp2)], mantissa);
    std::string digits = std::to_string(n.back());
    std::size_t i = n.size() - 1;
    char group[16];
    while (i > 0 && digits.size() < 30) {
        --i;
        std::snprintf(group, sizeof group, "%09llu", static_cast<unsigned long long>(n[i]));
        digits += group;
    }
    int totalDigits = static_cast<int>(digits.size() + 9 * i);
    Expansion e;
    e.leading = digits;
    for (std::size_t j = 0; j < i; ++j) e.nonzeroTail = e.nonzeroTail || n[j] != 0;
    e.leading.resize(std::max<std::size_t>(digits.size(), 30), '0');
    e.exponent = totalDigits + (exp2 < 0 ? exp2 : 0);
    return e;
}

// Adds one to a digit string; false when it carried out of the first digit.
inline bool increment(std::string& s) {
    for (std::size_t i = s.size(); i-- > 0;) {
        if (s[i] != '9') {
            ++s[i];
            return true;
        }
        s[i] = '0';
    }
    return false;
}

struct Reference {
    std::string s;  // S
    int p = 1;      // P
};

inline Reference referenceDigits(double v) {
    if (v == 0) return {"", 1};
    const Expansion e = expand(v);
    Reference r{e.leading.substr(0, 17), e.exponent};
    const std::string rest = e.leading.substr(17);
    bool up = false;
    if (rest[0] > '5') {
        up = true;
    } else if (rest[0] == '5') {
        const bool exactTie = rest.find_first_not_of('0', 1) == std::string::npos && !e.nonzeroTail;
        up = !exactTie || (r.s[16] - '0') % 2 == 1;
    }
    if (up) {
        if (!increment(r.s)) {
            r.s = "1";
            ++r.p;
        } else {
            r.s.erase(r.s.find_last_not_of('0') + 1);
        }
    }
    return r;
}

// The second rounding, to the first m digits.
inline Reference referenceRound(Reference r, int m) {
    const int len = static_cast<int>(r.s.size());
    if (m >= len) return r;
    if (m < 0) {
        r.s.clear();
        return r;
    }
    const std::string t = r.s.substr(static_cast<std::size_t>(m));
    bool up = t[0] >= '5';
    if (t.size() >= 4 && t[0] == '4') {
        const std::string middle = t.substr(1, t.size() - 3);
        const char secondLast = t[t.size() - 2];
        up = middle.find_first_not_of('9') == std::string::npos &&
             (secondLast == '8' || secondLast == '9');
    }
    r.s.resize(static_cast<std::size_t>(m));
    if (up && !increment(r.s)) {
        r.s = "1";
        ++r.p;
    }
    return r;
}

inline std::string padded(std::string text, int width) {
    if (static_cast<int>(text.size()) < width) {
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    }
    return text;
}

inline std::string nonFinite(double v) { return std::isnan(v) ? "Nan" : v > 0 ? "+Inf" : "-Inf"; }

inline std::string referenceExponential(const Reference& exact, bool negative, int mantissaDigits,
                                 int width) {
    const Reference r = referenceRound(exact, mantissaDigits);
    std::string m = r.s;
    m.resize(static_cast<std::size_t>(mantissaDigits), '0');
    std::string text(1, negative ? '-' : ' ');
    text += m[0];
    if (mantissaDigits > 1) text += "." + m.substr(1);
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "E%c%03d", r.p - 1 < 0 ? '-' : '+', std::abs(r.p - 1));
    return padded(text + exponent, width);
}

inline std::string referenceFixed(double v, const Reference& exact, int width, int decimals) {
    if (!std::isfinite(v)) return padded(nonFinite(v), width);
    const int k = std::min(decimals, 216);
    const Reference r = referenceRound(exact, exact.p + k);
    // Digit of the power 10^position.
    auto digitAt = [&](int position) {
        const int index = r.p - 1 - position;
        return index >= 0 && index < static_cast<int>(r.s.size()) ? r.s[static_cast<std::size_t>(index)]
                                                                   : '0';
    };
    std::string text = std::signbit(v) ? "-" : "";
    for (int position = std::max(r.p - 1, 0); position >= -k; --position) {
        if (position == -1) text += '.';
        text += digitAt(position);
    }
    if (text.size() > 255) {
        return referenceExponential(exact, std::signbit(v), std::max(2, std::min(17, width - 7)), width);
    }
    return padded(text, width);
}

inline std::string referenceDefault(double v, const Reference& exact) {
    if (!std::isfinite(v)) return padded(nonFinite(v), 24);
    return referenceExponential(exact, std::signbit(v), 17, 0);
}

}  // namespace quadrelo::slow_texts
