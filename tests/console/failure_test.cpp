// The failure report's addresses: "$" and eight upper-case hex digits,
// padded with zeros, on the first line and on every stack line.
#include "console/failure.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace quadrelo {
namespace {

bool isUpperHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

// Each check site moves the address on by its line, so sixteen lines in a row
// give at least one address whose last digit is a letter.
TEST(FailureReport, AddressesAreEightUpperCaseHexDigits) {
    CallChain chain;
    Frame outer(chain, "MENU");
    Frame inner(chain, "SETMATRIXSIZE");
    bool sawLetter = false;
    for (std::uint32_t line = 1; line <= 16; ++line) {
        const std::string report = failureReport(RunFailure(kInvalidInput, chain, SourceSite{"entry_commands.cpp", line}));
        int addresses = 0;
        for (std::size_t at = report.find('$'); at != std::string::npos; at = report.find('$', at + 1)) {
            const std::string_view digits = std::string_view(report).substr(at + 1, 8);
            ASSERT_EQ(digits.size(), 8u) << report;
            for (char c : digits) {
                ASSERT_TRUE(isUpperHex(c)) << "\"" << digits << "\" in\n" << report;
                sawLetter = sawLetter || c >= 'A';
            }
            const char after = report[at + 9];
            EXPECT_TRUE(after == ':' || after == ' ' || after == '\r') << "\"" << digits << after << "\" in\n" << report;
            ++addresses;
        }
        EXPECT_EQ(addresses, 4) << "the first line, the check in SETMATRIXSIZE, MENU and the start-up code:\n" << report;
    }
    EXPECT_TRUE(sawLetter);
}

}  // namespace
}  // namespace quadrelo
