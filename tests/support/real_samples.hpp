#pragma once
// Random real tokens and doubles by class, for the number benchmarks and the
// number differential: what people type, the 17 digits of random doubles,
// long numerals, and values of every magnitude for the texts.

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

namespace quadrelo::samples {

using Random = std::mt19937_64;

inline int below(Random& rng, int n) { return static_cast<int>(rng() % static_cast<std::uint64_t>(n)); }

inline std::string randomDigits(Random& rng, int count) {
    std::string s(static_cast<std::size_t>(count), '0');
    for (auto& c : s) c = static_cast<char>('0' + below(rng, 10));
    if (s[0] == '0') s[0] = static_cast<char>('1' + below(rng, 9));
    return s;
}

inline std::string withSign(Random& rng, const std::string& s) { return below(rng, 2) == 0 ? "-" + s : s; }

// The digits with the point placed anywhere in or around them: "3.25", "17",
// "0.001", "1250000".
inline std::string placePoint(Random& rng, const std::string& digits) {
    const int n = static_cast<int>(digits.size());
    const int point = below(rng, n + 7) - 3;  // -3 .. n+3
    if (point <= 0) return "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
    if (point >= n) return digits + std::string(static_cast<std::size_t>(point - n), '0');
    return digits.substr(0, static_cast<std::size_t>(point)) + "." + digits.substr(static_cast<std::size_t>(point));
}

// What people type: 1 to 8 significant digits, now and then with an exponent.
inline std::string typedToken(Random& rng) {
    const std::string digits = randomDigits(rng, 1 + below(rng, 8));
    std::string s = placePoint(rng, digits);
    if (below(rng, 6) == 0) s = digits + "e" + std::to_string(below(rng, 21) - 10);
    return withSign(rng, s);
}

inline double randomFiniteNonzero(Random& rng) {
    double v = 0;
    do {
        v = std::bit_cast<double>(rng());
    } while (!std::isfinite(v) || v == 0);
    return v;
}

// The 17 significant digits that name a random double of any magnitude.
inline std::string seventeenDigitToken(Random& rng) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.16e", randomFiniteNonzero(rng));
    return buffer;
}

// `low` to `high` significant digits, the point anywhere, an exponent of
// either sign up to 300.
inline std::string longToken(Random& rng, int low, int high) {
    const std::string s = withSign(rng, placePoint(rng, randomDigits(rng, low + below(rng, high - low + 1))));
    return s + "e" + std::to_string(below(rng, 601) - 300);
}

inline double randomSign(Random& rng, double v) { return below(rng, 2) == 0 ? -v : v; }

// What the matrix display shows: small integers, fractions such as k/3,
// products of those, and a few large magnitudes.
inline double displayValue(Random& rng) {
    std::uniform_int_distribution<int> small(-99, 99);
    const int kind = below(rng, 10);
    if (kind < 4) return small(rng);
    if (kind < 6) return small(rng) / 3.0;
    if (kind < 7) return small(rng) / 7.0;
    if (kind < 9) return small(rng) / 3.0 * (small(rng) / 7.0) * 11.0;
    return randomSign(rng, std::uniform_real_distribution<double>(1e5, 1e15)(rng));
}

inline double subnormal(Random& rng) { return std::bit_cast<double>(rng() % (std::uint64_t{1} << 52) + 1); }

inline double wholeNumber(Random& rng) { return randomSign(rng, static_cast<double>(rng() >> (11 + below(rng, 53)))); }

// Magnitudes from 10^-20 to 10^20, whole numbers and subnormals among them:
// fixed texts short enough for every formatter.
inline double fixedValue(Random& rng) {
    const int kind = below(rng, 32);
    if (kind == 0) return randomSign(rng, subnormal(rng));
    if (kind < 5) return wholeNumber(rng);
    return randomSign(rng, std::pow(10.0, std::uniform_real_distribution<double>(-20, 20)(rng)));
}

// Every magnitude: random bit patterns, with whole numbers and subnormals.
inline double anyValue(Random& rng) {
    const int kind = below(rng, 16);
    if (kind == 0) return randomSign(rng, subnormal(rng));
    if (kind < 3) return wholeNumber(rng);
    double v = 0;
    do {
        v = std::bit_cast<double>(rng());
    } while (!std::isfinite(v));
    return v;
}

}  // namespace quadrelo::samples
