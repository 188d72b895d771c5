#include "posix/terminfo_file.hpp"

#include <cstdlib>
#include <fstream>

#include "screen/terminfo.hpp"

namespace quadrelo::terminfo {

namespace {

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// A compiled entry is a few kilobytes; anything far larger is not one.
constexpr std::streamsize kLargestEntry = 1 << 16;

}  // namespace

bool environmentTerminalErasesWithBackground() {
    const Places places{variable("TERM"), variable("TERMINFO"), variable("HOME"), variable("TERMINFO_DIRS")};
    for (const std::string& path : candidates(places)) {
        std::ifstream file(path, std::ios::binary);
        if (!file) continue;
        std::string bytes(static_cast<std::size_t>(kLargestEntry), '\0');
        file.read(bytes.data(), kLargestEntry);
        bytes.resize(static_cast<std::size_t>(file.gcount()));
        // The first real entry found is the terminal's, whatever it says.
        if (const auto bce = flag(bytes, kBackgroundColourErase)) return *bce;
    }
    return false;
}

}  // namespace quadrelo::terminfo
