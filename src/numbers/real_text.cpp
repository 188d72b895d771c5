#include "numbers/real_text.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

#include "numbers/decimal_digits.hpp"
#include "numbers/digit_lanes.hpp"
#include "numbers/scaled_fixed_text.hpp"

namespace quadrelo {
namespace {

constexpr int kMaxDecimals = 216;
constexpr int kMaxTextLength = 255;
constexpr int kDefaultDigits = 17;
constexpr int kDefaultWidth = 24;

// Whether dropping the digits t[0..len) rounds up. Beyond the usual "first
// dropped digit is 5 or more", a tail of the form 4 9...9 [89] x also rounds
// up, so that a value stored just below a decimal tie (2.675 is stored as
// 2.67499999999999982...) rounds the way its decimal notation suggests.
bool dropRoundsUp(const char* t, int len) {
    if (len <= 0) return false;
    if (t[0] >= '5') return true;
    if (t[0] != '4' || len < 4) return false;
    for (int i = 1; i <= len - 3; ++i) {
        if (t[i] != '9') return false;
    }
    return t[len - 2] >= '8';
}

// Keeps the first m digits of d, rounding as above. Ties go away from zero. A
// carry out of the first digit (all nines, or m == 0) leaves "1" one decade up.
// Digits past `count` are zeros, so any zeros the carry makes are dropped.
void roundToDigits(DecimalDigits& d, int m) {
    if (m >= d.count) return;
    if (m < 0) {
        d.count = 0;
        return;
    }
    const bool up = dropRoundsUp(d.digits + m, d.count - m);
    d.count = m;
    if (!up) return;
    int i = m - 1;
    while (i >= 0 && d.digits[i] == '9') --i;
    if (i < 0) {
        d.digits[0] = '1';
        d.count = 1;
        ++d.exponent;
        return;
    }
    assert(d.digits[i] >= '0' && d.digits[i] < '9');
    ++d.digits[i];
    d.count = i + 1;
}

void appendPadded(std::string& out, const char* text, int length, int width) {
    if (width > length) out.append(static_cast<std::size_t>(width - length), ' ');
    out.append(text, static_cast<std::size_t>(length));
}

void appendNonFinite(std::string& out, double v, int width) {
    const char* text = std::isnan(v) ? "Nan" : (v > 0 ? "+Inf" : "-Inf");
    appendPadded(out, text, static_cast<int>(std::strlen(text)), width);
}

char* fill(char* p, char c, int n) {
    if (n <= 0) return p;
    std::memset(p, c, static_cast<std::size_t>(n));
    return p + n;
}

char* copy(char* p, const char* from, int n) {
    if (n <= 0) return p;
    std::memcpy(p, from, static_cast<std::size_t>(n));
    return p + n;
}

// "E", the exponent's sign and three digits; returns the end.
char* writeExponent(char* p, int exponent) {
    const int magnitude = exponent < 0 ? -exponent : exponent;
    assert(magnitude <= 324);  // three digits hold every binary64 exponent
    p[0] = 'E';
    p[1] = exponent < 0 ? '-' : '+';
    p[2] = static_cast<char>('0' + magnitude / 100);
    p[3] = static_cast<char>('0' + magnitude / 10 % 10);
    p[4] = static_cast<char>('0' + magnitude % 10);
    return p + 5;
}

// Exponential form with `mantissaDigits` digits: " d.dddE+xxx".
void appendExponential(std::string& out, DecimalDigits d, bool negative, int mantissaDigits, int width) {
    assert(mantissaDigits >= 1 && mantissaDigits <= kDefaultDigits);
    roundToDigits(d, mantissaDigits);
    char buffer[48];
    char* p = buffer;
    *p++ = negative ? '-' : ' ';
    *p++ = d.count > 0 ? d.digits[0] : '0';
    if (mantissaDigits > 1) {
        *p++ = '.';
        const int shown = std::max(0, d.count - 1);
        p = copy(p, d.digits + 1, shown);
        p = fill(p, '0', mantissaDigits - 1 - shown);
    }
    p = writeExponent(p, d.exponent - 1);
    appendPadded(out, buffer, static_cast<int>(p - buffer), width);
}

// The digits of d in a window of zeros: window[kWindowBefore + i] is digit i
// of S for every i, a zero before the first digit and after the last.
constexpr int kWindowBefore = 24;
constexpr int kWindowAfter = 48;
struct DigitWindow {
    char window[kWindowBefore + kWindowAfter];
    explicit DigitWindow(const DecimalDigits& d) {
        std::memset(window, '0', sizeof window);
        std::memcpy(window + kWindowBefore, d.digits, kDefaultDigits);
        std::memset(window + kWindowBefore + d.count, '0', kDefaultDigits);  // digits past count are zeros
    }
    const char* at(int i) const { return window + kWindowBefore + i; }
};

// The fixed text of rounded digits d whose point lies near them
// (-24 <= P <= 17) with at most 31 decimals: every piece is copied from
// the window in one move of a fixed size, and the padded text is appended
// at once.
void appendNearFixed(std::string& out, const DecimalDigits& d, bool negative, int k, int width, int length) {
    const DigitWindow digits(d);
    constexpr int kMaxPad = 32;
    char buffer[kMaxPad + 1 + kDefaultDigits + 1 + kWindowAfter];
    const int pad = std::clamp(width - length, 0, kMaxPad);
    std::memset(buffer, ' ', kMaxPad);
    char* q = buffer + pad;
    if (negative) *q++ = '-';
    const int p = d.exponent;
    if (p > 0) {
        std::memcpy(q, digits.at(0), kDefaultDigits);
        q += p;
    } else {
        *q++ = '0';
    }
    if (k > 0) {
        *q++ = '.';
        std::memcpy(q, digits.at(p), kWindowAfter - kDefaultDigits);  // the first decimal is digit p
        q += k;
    }
    if (width - length > kMaxPad) out.append(static_cast<std::size_t>(width - length - kMaxPad), ' ');
    out.append(buffer, static_cast<std::size_t>(q - buffer));
}

// The default form: every one of its 24 characters has its place.
void appendDefaultDigits(std::string& out, SeventeenDigits s, bool negative) {
    char buffer[kDefaultWidth];
    buffer[0] = negative ? '-' : ' ';
    writeSeventeen(s.digits, buffer + 2);
    buffer[1] = buffer[2];
    buffer[2] = '.';
    writeExponent(buffer + 19, s.exponent - 1);
    out.append(buffer, kDefaultWidth);
}

// The fixed text from the significant digits S, for what the scaled value
// alone does not settle. Kept out of line, so the common short path saves
// none of the registers this one needs.
[[gnu::noinline]] void appendFixedTextByDigits(std::string& out, double v, int width, int k) {
    if (!std::isfinite(v)) {
        appendNonFinite(out, v, width);
        return;
    }
    const bool negative = std::signbit(v);
    DecimalDigits d = decimalDigits(v);
    roundToDigits(d, d.exponent + k);
    const int p = d.exponent;
    const int integerLength = p > 0 ? p : 1;
    const int length = (negative ? 1 : 0) + integerLength + (k > 0 ? k + 1 : 0);
    if (length > kMaxTextLength) {
        // Rare (beyond about 10^38): the unrounded digits are generated again
        // rather than kept in a copy on every call.
        appendExponential(out, decimalDigits(v), negative, std::max(2, std::min(kDefaultDigits, width - 7)), width);
        return;
    }
    if (p >= -kWindowBefore && p <= kDefaultDigits && k <= kWindowAfter - kDefaultDigits) {
        appendNearFixed(out, d, negative, k, width, length);
        return;
    }
    char buffer[kMaxTextLength + 1];
    char* q = buffer;
    if (negative) *q++ = '-';
    int used = 0;  // digits of d placed in the integer part
    if (p <= 0) {
        *q++ = '0';
    } else {
        used = std::min(p, d.count);
        q = copy(q, d.digits, used);
        q = fill(q, '0', p - used);
    }
    if (k > 0) {
        *q++ = '.';
        const int leadingZeros = p < 0 ? std::min(-p, k) : 0;
        q = fill(q, '0', leadingZeros);
        const int fractionDigits = std::min(d.count - used, k - leadingZeros);
        q = copy(q, d.digits + used, fractionDigits);
        q = fill(q, '0', k - leadingZeros - std::max(0, fractionDigits));
    }
    assert(q - buffer == length);
    appendPadded(out, buffer, static_cast<int>(q - buffer), width);
}

}  // namespace

void appendFixedText(std::string& out, double v, int width, int decimals) {
    const int k = std::clamp(decimals, 0, kMaxDecimals);
    if (appendScaledFixedText(out, v, width, k)) return;  // never for Inf or Nan
    appendFixedTextByDigits(out, v, width, k);
}

std::string fixedText(double v, int width, int decimals) {
    std::string out;
    appendFixedText(out, v, width, decimals);
    return out;
}

void appendDefaultText(std::string& out, double v) {
    if (!std::isfinite(v)) {
        appendNonFinite(out, v, kDefaultWidth);
        return;
    }
    appendDefaultDigits(out, seventeenDigits(v), std::signbit(v));
}

std::string defaultText(double v) {
    std::string out;
    appendDefaultText(out, v);
    return out;
}

}  // namespace quadrelo
