// The number reader and the number texts against their slow references, on
// COUNT random cases per class (10 million unless told): every token read by
// parseRealToken and by the slow exact reader, every value written by the
// texts and by the reference built from the complete decimal expansion. Prints
// the cases and mismatches per class and the first mismatches found; exits 1
// on any mismatch. The classes are split over THREADS threads (2 unless told).
// Usage: number_differential [COUNT [SEED [THREADS [CLASS]]]], CLASS a part of the names to run

#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "numbers/decimal_digits.hpp"
#include "numbers/number_syntax.hpp"
#include "numbers/real_text.hpp"
#include "support/real_samples.hpp"
#include "support/slow_real_reader.hpp"
#include "support/slow_real_texts.hpp"

namespace {

using namespace quadrelo;
using samples::below;
using samples::Random;

bool sameReal(std::optional<double> a, std::optional<double> b) {
    if (!a || !b) return a.has_value() == b.has_value();
    if (std::isnan(*a) || std::isnan(*b)) return std::isnan(*a) && std::isnan(*b);
    return std::bit_cast<std::uint64_t>(*a) == std::bit_cast<std::uint64_t>(*b);
}

std::string show(std::optional<double> v) {
    if (!v) return "rejected";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%a", *v);
    return buffer;
}

// One case: an empty string when it agrees, else what differs.
using Check = std::function<std::string(Random&)>;

std::string checkToken(const std::string& token) {
    const auto fast = parseRealToken(token);
    const auto slow = slow_reader::slowReadReal(token);
    if (sameReal(fast, slow)) return {};
    return "token \"" + token + "\": " + show(fast) + ", slow reader " + show(slow);
}

// Text made of the characters of the real syntax, a few others, and words.
std::string syntaxToken(Random& rng) {
    static const std::string alphabet = "0123456789000999..eE+-+-xI nNaAfF";
    std::string s;
    const int n = 1 + below(rng, 14);
    for (int i = 0; i < n; ++i) s += alphabet[static_cast<std::size_t>(below(rng, static_cast<int>(alphabet.size())))];
    return s;
}

// A token within a hair of the halfway point between two neighbouring
// doubles, or on it: the decimal expansion of the midpoint (exact in the
// x87 format's 64 bits), cut to 17..40 digits, the last one moved by -1, 0 or
// +1. These are the tokens the fixed-width paths must leave to the exact one.
std::string halfwayToken(Random& rng) {
    double v = 0;
    const int kind = below(rng, 4);
    if (kind == 0) {
        v = samples::subnormal(rng);
    } else if (kind == 1) {
        v = static_cast<double>(rng() >> below(rng, 11));  // whole numbers from 2^53 up: integer midpoints
    } else {
        v = std::fabs(samples::randomFiniteNonzero(rng));
    }
    if (v == std::numeric_limits<double>::max()) v = 1;
    const long double mid = (static_cast<long double>(v) + std::nextafter(v, INFINITY)) / 2;
    char buffer[80];
    const int digits = 17 + below(rng, 24);
    std::snprintf(buffer, sizeof buffer, "%.*Le", digits - 1, mid);
    std::string s = buffer;
    const std::size_t e = s.find('e');
    const int nudge = below(rng, 3) - 1;
    char& last = s[e - 1];
    if (nudge > 0 && last != '9') ++last;
    if (nudge < 0 && last != '0') --last;
    return samples::withSign(rng, s);
}

// Value and layout for a fixed text: any magnitude, with display widths and
// decimals mostly, any width and decimals now and then. Typed values such as
// 2.675 or 0.3, shown with few decimals, scale to just below, on or just
// above a whole number or a half.
std::string checkFixed(Random& rng) {
    const int kind = below(rng, 5);
    const double v = kind == 0 ? samples::anyValue(rng)
        : kind == 1            ? samples::displayValue(rng)
        : kind == 2            ? std::strtod(samples::typedToken(rng).c_str(), nullptr)
                               : samples::fixedValue(rng);
    const int width = below(rng, 4) == 0 ? below(rng, 31) : 8;
    const int decimals = kind == 2 ? below(rng, 9) : below(rng, 8) == 0 ? below(rng, 256) : below(rng, 21);
    const std::string got = fixedText(v, width, decimals);
    const std::string want = slow_texts::referenceFixed(v, slow_texts::referenceDigits(v), width, decimals);
    if (got == want) return {};
    return "fixed " + show(v) + " w=" + std::to_string(width) + " d=" + std::to_string(decimals) + ": \"" + got +
        "\", reference \"" + want + "\"";
}

std::string checkDefault(Random& rng) {
    const double v = samples::anyValue(rng);
    const slow_texts::Reference exact = slow_texts::referenceDigits(v);
    const DecimalDigits d = decimalDigits(v);
    const std::string digits(d.digits, static_cast<std::size_t>(d.count));
    if (digits != exact.s || d.exponent != exact.p) {
        return "digits of " + show(v) + ": " + digits + " P=" + std::to_string(d.exponent) + ", reference " + exact.s +
            " P=" + std::to_string(exact.p);
    }
    const std::string got = defaultText(v);
    const std::string want = slow_texts::referenceDefault(v, exact);
    if (got == want) return {};
    return "default " + show(v) + ": \"" + got + "\", reference \"" + want + "\"";
}

struct Class {
    const char* name;
    Check check;
};

std::vector<Class> classes() {
    const auto reading = [](std::string (*make)(Random&)) {
        return [make](Random& rng) { return checkToken(make(rng)); };
    };
    return {
        {"read typed", reading(samples::typedToken)},
        {"read 17 digits", reading(samples::seventeenDigitToken)},
        {"read 20-28 digits", [](Random& rng) { return checkToken(samples::longToken(rng, 20, 28)); }},
        {"read >28 digits", [](Random& rng) { return checkToken(samples::longToken(rng, 29, 60)); }},
        {"read halfway", reading(halfwayToken)},
        {"read syntax", reading(syntaxToken)},
        {"text fixed", checkFixed},
        {"text default", checkDefault},
    };
}

struct Tally {
    std::atomic<long long> mismatches{0};
    std::mutex printing;
};

void runSlice(const Class& c, long long count, std::uint64_t seed, Tally& tally) {
    Random rng(seed);
    for (long long n = 0; n < count; ++n) {
        const std::string m = c.check(rng);
        if (m.empty()) continue;
        if (++tally.mismatches <= 5) {
            const std::lock_guard<std::mutex> lock(tally.printing);
            std::printf("  %s\n", m.c_str());
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const long long count = argc > 1 ? std::atoll(argv[1]) : 10'000'000;
    const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 20261213;
    const int threads = argc > 3 ? std::max(1, std::atoi(argv[3])) : 2;
    const std::string only = argc > 4 ? argv[4] : "";  // run just the classes whose name holds this
    slow_texts::referenceDigits(1e-300);               // fills the reference's tables before the threads share them
    slow_texts::referenceDigits(1e300);
    long long bad = 0;
    std::uint64_t classSeed = seed;
    for (const Class& c : classes()) {
        if (std::string(c.name).find(only) == std::string::npos) continue;
        Tally tally;
        const auto start = std::chrono::steady_clock::now();
        if (threads == 1) {
            runSlice(c, count, classSeed * 1000, tally);  // where threads may not be had (WebAssembly)
        } else {
            std::vector<std::thread> workers;
            for (int t = 0; t < threads; ++t) {
                const long long share = count / threads + (t < count % threads ? 1 : 0);
                workers.emplace_back(runSlice, std::cref(c), share, classSeed * 1000 + static_cast<std::uint64_t>(t),
                                     std::ref(tally));
            }
            for (auto& w : workers) w.join();
        }
        ++classSeed;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%-18s %10lld cases %6lld mismatches %8.1f s\n", c.name, count, tally.mismatches.load(), seconds);
        std::fflush(stdout);
        bad += tally.mismatches;
    }
    std::printf("%s\n", bad == 0 ? "number differential: no mismatch" : "number differential: MISMATCHES");
    return bad == 0 ? 0 : 1;
}
