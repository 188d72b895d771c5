// The portable extended type against the x87 unit on operands the fuzzer
// picks bit by bit (the random differential check draws them from chosen
// ranges instead): every operation must give the same 80-bit result and the
// same stored binary64 bits, with the compiler's 128-bit integers and with
// 64-bit halves.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "differential/extended_cases.hpp"
#include "fuzz_support.hpp"

namespace {

using namespace quadrelo;
using namespace quadrelo::differential;

double takeDouble(const std::uint8_t*& data, std::size_t& size) {
    std::uint64_t bits = 0;
    const std::size_t n = size < 8 ? size : 8;
    std::memcpy(&bits, data, n);
    data += n;
    size -= n;
    return fromBits(bits);
}

template <class Soft>
void checkAll(const CaseMaker::Case& k) {
    for (int i = 0; i < static_cast<int>(Op::Count); ++i) {
        const std::string m = mismatch<Soft>(static_cast<Op>(i), k);
        if (!m.empty()) {
            std::fprintf(stderr, "%s\n", m.c_str());
            fuzzing::fail("extended", "the emulation differs from the x87 unit");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const CaseMaker::Case k{takeDouble(data, size), takeDouble(data, size), takeDouble(data, size)};
#if defined(QUADRELO_HAS_NATIVE_INT128)
    checkAll<BasicSoftExtended<wide::Native>>(k);
#endif
    checkAll<BasicSoftExtended<wide::Halves>>(k);
    return 0;
}
