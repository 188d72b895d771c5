/*
 * Checks how doubles become text through fixedText, defaultText and their append variants, and how
 * decimalDigits and decimalDigitsByBigInteger split a double into decimal digits and an exponent.
 * Each table pairs an input with its expected output, and a test loops over the table with
 * SCOPED_TRACE naming the failing row. The fixed form pads to a given width and allows at most 216
 * decimals. Once its text would pass 255 characters it switches to an exponential form. The
 * default form ignores width and always writes a signed 17-digit mantissa with a three-digit
 * exponent.
 */
#include "numbers/real_text.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "numbers/decimal_digits.hpp"

namespace quadrelo {
namespace {

// One characteristic value with all five of its expected texts.
struct Row {
    const char* name;
    double value;
    // d0, d2, d5 and d20 are the fixedText results at width 8 with that many decimals; a longer
    // text is never cut, as the 123456789.123 row shows.
    const char* d0;
    const char* d2;
    const char* d5;
    const char* d20;
    // A sign column that is a space when positive, one digit, a point, 16 decimals, E and a signed
    // three-digit exponent, 24 characters in all; non-finite values are right-aligned in the same
    // 24.
    const char* defaultForm;
};

constexpr double kInf = std::numeric_limits<double>::infinity();

// The texts of the matrix display (width 8) and of the solver's roots for
// values that probe each rule: signs of zero, ties in both roundings, values
// stored just below a decimal tie, long integer parts, the 255-character
// limit, non-finite values.
const Row kRows[] = {
    {"zero", 0.0, "       0", "    0.00", " 0.00000", "0.00000000000000000000",
     " 0.0000000000000000E+000"},
    {"negative zero", -0.0, "      -0", "   -0.00", "-0.00000", "-0.00000000000000000000",
     "-0.0000000000000000E+000"},
    {"one", 1.0, "       1", "    1.00", " 1.00000", "1.00000000000000000000",
     " 1.0000000000000000E+000"},
    {"-1.5", -1.5, "      -2", "   -1.50", "-1.50000", "-1.50000000000000000000",
     "-1.5000000000000000E+000"},
    {"0.125", 0.125, "       0", "    0.13", " 0.12500", "0.12500000000000000000",
     " 1.2500000000000000E-001"},
    {"2.675", 2.675, "       3", "    2.68", " 2.67500", "2.67499999999999980000",
     " 2.6749999999999998E+000"},
    {"1/3", 1.0 / 3.0, "       0", "    0.33", " 0.33333", "0.33333333333333331000",
     " 3.3333333333333331E-001"},
    {"2/3", 2.0 / 3.0, "       1", "    0.67", " 0.66667", "0.66666666666666663000",
     " 6.6666666666666663E-001"},
    {"123456789.123", 123456789.123, "123456789", "123456789.12", "123456789.12300",
     "123456789.12300000000000000000", " 1.2345678912300000E+008"},
    {"1e15", 1e15, "1000000000000000", "1000000000000000.00", "1000000000000000.00000",
     "1000000000000000.00000000000000000000", " 1.0000000000000000E+015"},
    {"1e20", 1e20, "100000000000000000000", "100000000000000000000.00",
     "100000000000000000000.00000", "100000000000000000000.00000000000000000000",
     " 1.0000000000000000E+020"},
    {"1e-5", 1e-5, "       0", "    0.00", " 0.00001", "0.00001000000000000000",
     " 1.0000000000000001E-005"},
    {"0.1", 0.1, "       0", "    0.10", " 0.10000", "0.10000000000000001000",
     " 1.0000000000000001E-001"},
    {"0.285", 0.285, "       0", "    0.29", " 0.28500", "0.28499999999999998000",
     " 2.8499999999999998E-001"},
    {"9.995", 9.995, "      10", "   10.00", " 9.99500", "9.99499999999999920000",
     " 9.9949999999999992E+000"},
    {"-0.004", -0.004, "      -0", "   -0.00", "-0.00400", "-0.00400000000000000010",
     "-4.0000000000000001E-003"},
    {"0.005", 0.005, "       0", "    0.01", " 0.00500", "0.00500000000000000010",
     " 5.0000000000000001E-003"},
    {"2^-25", 0x1p-25, "       0", "    0.00", " 0.00000", "0.00000002980232238770",
     " 2.9802322387695312E-008"},
    {"1e300", 1e300, " 1.0E+300", " 1.0E+300", " 1.0E+300", " 1.0E+300",
     " 1.0000000000000001E+300"},
    {"+infinity", kInf, "    +Inf", "    +Inf", "    +Inf", "    +Inf",
     "                    +Inf"},
    {"-infinity", -kInf, "    -Inf", "    -Inf", "    -Inf", "    -Inf",
     "                    -Inf"},
    {"NaN", std::numeric_limits<double>::quiet_NaN(), "     Nan", "     Nan", "     Nan",
     "     Nan", "                     Nan"},
};

// Worth noting in the table: -0.004 keeps its minus sign at 0 and 2 decimals although it shows as
// zero. Both 2.675 and 0.285 are stored below the tie, yet they round up at 2 decimals. At 20
// decimals, digits past the 17th significant one print as zeros.
TEST(RealText, DisplayAndDefaultFormsOfCharacteristicValues) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(fixedText(row.value, 8, 0), row.d0);
        EXPECT_EQ(fixedText(row.value, 8, 2), row.d2);
        EXPECT_EQ(fixedText(row.value, 8, 5), row.d5);
        EXPECT_EQ(fixedText(row.value, 8, 20), row.d20);
        // defaultText takes no width or decimals, so one expected string covers each value.
        EXPECT_EQ(defaultText(row.value), row.defaultForm);
    }
}

// A NaN's sign bit is ignored, so -NaN prints exactly like the NaN row of the table.
TEST(RealText, NegativeNanHasNoSign) {
    EXPECT_EQ(fixedText(-std::numeric_limits<double>::quiet_NaN(), 8, 2), "     Nan");
    EXPECT_EQ(defaultText(-std::numeric_limits<double>::quiet_NaN()), "                     Nan");
}

// A null text means the case checks only that the result stays within 255 characters.
struct FixedCase {
    const char* name;
    double value;
    int width;
    int decimals;
    const char* text;
};

// Edges of the fixed form: decimal limits, the switch to the exponential form
// at 255 characters (and the mantissa length the width gives it), widths.
const FixedCase kFixedCases[] = {
    {"1e40 with 216 decimals", 1e40, 8, 216, " 1.0E+040"},
    {"1e40 with 255 decimals acts as 216", 1e40, 8, 255, " 1.0E+040"},
    {"1e40 with 300 decimals acts as 216", 1e40, 8, 300, " 1.0E+040"},
    {"just below 0.125 rounds up at 2", 0.12499999999999999, 8, 2, "    0.13"},
    {"width 0 adds nothing", 1.5, 0, 1, "1.5"},
    {"wide field", -1.5, 12, 1, "        -1.5"},
    {"negative decimals act as 0", 2.5, 0, -3, "3"},
    {"255 characters stay fixed", 9e251, 0, 2, nullptr},
    {"256 characters go exponential", 1e252, 8, 2, " 1.0E+252"},
    {"sign makes 256", -9e251, 8, 2, "-9.0E+251"},
    {"width 12 gives 5 mantissa digits", 1.0 / 3.0 * 1e300, 12, 2, " 3.3333E+299"},
    {"width 30 gives 17 mantissa digits", 1e300, 30, 2, "       1.0000000000000001E+300"},
    {"mantissa rounding carries", 9.9999e299, 0, 2, " 1.0E+300"},
    {"tiny with all decimals", 5e-324, 0, 255, nullptr},
    {"carry into a new integer digit", 99.996, 0, 2, "100.00"},
    {"carry with no kept digit", 0.6, 0, 0, "1"},
    {"no kept digit, negative", -0.0004, 0, 3, "-0.000"},
    // 0.1249999 is stored a hair below; its S went up and lost its zeros
    // ("1249999"), so the dropped "49999" rounds up. The next double up has S =
    // "12499990000000001" and rounds down.
    {"shortened S meets the 4-9 rule", 0x1.ffffe5280d654p-4, 8, 2, "    0.13"},
    {"full-length S does not", 0x1.ffffe5280d655p-4, 8, 2, "    0.12"},
};

TEST(RealText, FixedFormEdges) {
    for (const FixedCase& c : kFixedCases) {
        SCOPED_TRACE(c.name);
        const std::string text = fixedText(c.value, c.width, c.decimals);
        // Null cases are ones whose full text is too long to spell out;
        // LongFixedTextsAreWrittenInFull checks them piece by piece.
        if (c.text != nullptr) {
            EXPECT_EQ(text, c.text);
        }
        // Holds for every case, including those that switch to the exponential form.
        EXPECT_LE(text.size(), 255u);
    }
}

// 9e251 at 2 decimals has 252 integer digits plus ".00", exactly 255, so it stays fixed. Its
// integer part starts with the 17 stored digits, followed by zeros.
TEST(RealText, LongFixedTextsAreWrittenInFull) {
    const std::string at255 = fixedText(9e251, 8, 2);
    ASSERT_EQ(at255.size(), 255u);
    EXPECT_EQ(at255.substr(0, 18), "899999999999999970");
    EXPECT_EQ(at255.substr(252), ".00");

    // 5e-324 with 255 decimals is cut to 216 decimals, giving "0." and 216 characters after it.
    // The value lies far below 10^-216, so every one of them is zero.
    const std::string tiny = fixedText(5e-324, 8, 255);
    ASSERT_EQ(tiny.size(), 2u + 216u);
    EXPECT_EQ(tiny.substr(0, 2), "0.");
    EXPECT_EQ(tiny.find_first_not_of('0', 2), std::string::npos);

    // 216 decimals show a value two hundred places after the point.
    const std::string small = fixedText(1e-200, 0, 216);
    // At 216 decimals, 199 zeros after the point come before the 1 in the 200th place.
    EXPECT_EQ(small.substr(0, 202), "0." + std::string(199, '0') + "1");
}

// Both append calls add to the end of out and never clear it; width 6 pads "-2.5" with two leading
// spaces.
TEST(RealText, AppendKeepsWhatIsThere) {
    std::string out = "[";
    appendFixedText(out, -2.5, 6, 1);
    out += "|";
    appendDefaultText(out, 2.5);
    EXPECT_EQ(out, "[  -2.5| 2.5000000000000000E+000");
}

// value equals 0.digits times 10^exponent; for example 1e22 is "1" followed by zeros with exponent
// 23. Zero has no digits and exponent 1.
struct DigitsCase {
    const char* name;
    double value;
    const char* digits;
    int exponent;
};

// S keeps all 17 digits when its rounding went down or was exact, and loses
// the zeros a carry made; the extremes of the binary64 range.
const DigitsCase kDigitsCases[] = {
    {"exact keeps its zeros", 0.125, "12500000000000000", 0},
    {"round up drops the carry's zeros", 0.1249999, "1249999", 0},
    {"round up keeps other zeros", 0.004000000000000001, "4000000000000001", -2},
    {"tie goes to even", 0x1p-25, "29802322387695312", -7},
    {"round down keeps 17 digits", 0.285, "28499999999999998", 0},
    {"largest finite", 1.7976931348623157e308, "17976931348623157", 309},
    {"smallest subnormal", 5e-324, "49406564584124654", -323},
    {"smallest normal", 2.2250738585072014e-308, "22250738585072014", -307},
    {"power of ten below its decade", 1e23, "99999999999999992", 23},
    {"power of ten above its decade", 1e22, "10000000000000000", 23},
    {"zero", 0.0, "", 1},
};

TEST(DecimalDigits, SignificandAndExponent) {
    for (const DigitsCase& c : kDigitsCases) {
        SCOPED_TRACE(c.name);
        // The two routines must agree on every case, digits and exponent alike.
        for (const DecimalDigits& d : {decimalDigits(c.value), decimalDigitsByBigInteger(c.value)}) {
            // digits is read through count rather than as a NUL-terminated string, so an empty
            // result compares equal to "".
            EXPECT_EQ(std::string(d.digits, static_cast<std::size_t>(d.count)), c.digits);
            EXPECT_EQ(d.exponent, c.exponent);
        }
    }
}

}  // namespace
}  // namespace quadrelo
