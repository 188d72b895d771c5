#include "matrix/bounded_draw.hpp"

namespace quadrelo {

std::int32_t boundedDraw(std::mt19937& rng, std::int32_t l) {
    const std::int64_t adjusted = l < 0 ? std::int64_t{l} + 1 : std::int64_t{l};
    const auto r = static_cast<std::uint32_t>(rng());
    // |r * adjusted| < 2^32 * 2^31, so the product is exact in 64 bits; the
    // arithmetic shift takes its upper half, which is the floor.
    const std::int64_t product = static_cast<std::int64_t>(r) * adjusted;
    return static_cast<std::int32_t>(product >> 32);
}

void fillRandom(MATRIX& m, int n, int e, std::mt19937& rng, std::int32_t limit, std::int32_t offset) {
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n + e; ++j) {
            // In 64 bits so that no limit and offset can overflow the difference.
            const std::int64_t value = std::int64_t{boundedDraw(rng, limit)} - offset;
            m(i, j) = static_cast<double>(value);
        }
    }
}

}  // namespace quadrelo
