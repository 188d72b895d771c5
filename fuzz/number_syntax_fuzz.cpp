// Feeds arbitrary tokens to the three number syntaxes. A real that is read
// must equal the exact slow reading of the same token (and a rejected one must
// be rejected there too); an integer that is read must lie in range and read
// back to itself from its decimal and its hexadecimal text.

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../tests/support/slow_real_reader.hpp"
#include "numbers/number_syntax.hpp"

namespace {

// The reads only ever see characters above code 32 (anything else ends the
// token) and at most 255 of them.
std::string asToken(const std::uint8_t* data, std::size_t size) {
    std::string token;
    for (std::size_t i = 0; i < size && token.size() < 255; ++i) {
        if (data[i] > 32) token.push_back(static_cast<char>(data[i]));
    }
    return token;
}

[[noreturn]] void fail(const char* what, const std::string& token) {
    std::fprintf(stderr, "%s: token \"%s\"\n", what, token.c_str());
    std::abort();
}

bool sameReal(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

void checkReal(const std::string& token) {
    const auto fast = quadrelo::parseRealToken(token);
    const auto slow = quadrelo::slow_reader::slowReadReal(token);
    if (fast.has_value() != slow.has_value()) fail("real accepted by only one reader", token);
    if (fast && !sameReal(*fast, *slow)) fail("real differs from the exact reading", token);
}

std::string hexText(std::uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "$%X", static_cast<unsigned>(v));
    return buf;
}

void checkIntegers(const std::string& token) {
    const auto s = quadrelo::parseSignedToken(token);
    const auto u = quadrelo::parseUnsignedToken(token);
    if (s) {
        if (quadrelo::parseSignedToken(std::to_string(*s)) != s) fail("signed does not read back", token);
        if (quadrelo::parseSignedToken(hexText(static_cast<std::uint32_t>(*s))) != s) fail("signed hex does not read back", token);
    }
    if (u) {
        if (quadrelo::parseUnsignedToken(std::to_string(*u)) != u) fail("unsigned does not read back", token);
        if (quadrelo::parseUnsignedToken(hexText(*u)) != u) fail("unsigned hex does not read back", token);
        // Every unsigned token is also a signed one: the same bits with a
        // prefix, the same value in decimal when it fits.
        const bool decimal = token.find_first_of("$xX%&") == std::string::npos;
        if (!decimal && (!s || static_cast<std::uint32_t>(*s) != *u)) fail("prefixed unsigned and signed disagree", token);
        if (decimal && *u <= 0x7FFF'FFFFU && s != static_cast<std::int32_t>(*u)) fail("decimal unsigned and signed disagree", token);
    }
    // A signed token without "-" is also an unsigned one, with the same bits.
    if (s && token.find('-') == std::string::npos && (!u || *u != static_cast<std::uint32_t>(*s))) {
        fail("signed without minus is not read unsigned", token);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string token = asToken(data, size);
    checkReal(token);
    checkIntegers(token);
    return 0;
}
