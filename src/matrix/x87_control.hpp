#pragma once
// The x87 unit's control word, where long double is the x87 format. Element
// arithmetic needs its precision field at 64 bits and its rounding at
// nearest-even; that is how Linux starts every process, but on Windows it is
// the C runtime's start-up code that puts it there (the system itself starts
// threads at 53 bits), so the program sets it itself rather than trust
// whoever started it.

#include <cstdint>

#include "matrix/extended.hpp"

namespace quadrelo::x87 {

inline constexpr std::uint16_t kPrecisionField = 0x0300;  // 11: 64-bit significand
inline constexpr std::uint16_t kRoundingField = 0x0C00;   // 00: to nearest, ties to even

#if defined(__x86_64__) || defined(__i386__)
inline std::uint16_t controlWord() {
    std::uint16_t word = 0;
    asm volatile("fnstcw %0" : "=m"(word));
    return word;
}

inline void setControlWord(std::uint16_t word) { asm volatile("fldcw %0" : : "m"(word)); }

// Precision 64 bits, rounding to nearest; the exception masks stay as found.
inline void useExtendedPrecision() {
    if constexpr (kHardwareExtended) {
        setControlWord(static_cast<std::uint16_t>((controlWord() & ~kRoundingField) | kPrecisionField));
    }
}
#else
inline void useExtendedPrecision() {}
#endif

}  // namespace quadrelo::x87
