// The x87 unit's precision, where long double is the x87 format: whatever
// control word the program was started with, it computes with a 64-bit
// significand and rounds to nearest.
#include "matrix/x87_control.hpp"

#include <gtest/gtest.h>

namespace quadrelo {
namespace {

#if defined(__x86_64__) || defined(__i386__)
TEST(X87Control, TheProgramSetsA64BitSignificandAndRoundingToNearest) {
    if (!kHardwareExtended) GTEST_SKIP() << "the element arithmetic does not use the x87 unit here";
    const std::uint16_t before = x87::controlWord();
    // What a Windows thread starts with (53 bits), with rounding towards zero
    // on top, as a careless parent might leave it.
    x87::setControlWord(0x027F | x87::kRoundingField);
    x87::useExtendedPrecision();
    const std::uint16_t word = x87::controlWord();
    volatile long double one = 1.0L;
    volatile long double tiny = 0x1p-60L;  // lost at 53 bits, kept at 64
    const long double sum = one + tiny;
    volatile long double third = 1.0L / 3.0L;
    const long double thirdNow = third;
    x87::setControlWord(before);
    EXPECT_EQ(word & (x87::kPrecisionField | x87::kRoundingField), x87::kPrecisionField);
    EXPECT_EQ(word & 0x3F, 0x3F) << "the exception masks stay as they were";
    EXPECT_EQ(sum - 1.0L, 0x1p-60L);
    EXPECT_EQ(thirdNow, 1.0L / 3.0L);
}

// The unit as this test program found it: the control word every process
// starts with here has the precision the arithmetic needs.
TEST(X87Control, ProcessesStartWithA64BitSignificand) {
    if (!kHardwareExtended) GTEST_SKIP() << "the element arithmetic does not use the x87 unit here";
    EXPECT_EQ(x87::controlWord() & (x87::kPrecisionField | x87::kRoundingField), x87::kPrecisionField);
}
#endif

}  // namespace
}  // namespace quadrelo
