#include "posix/terminfo_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>

#include "screen/terminfo.hpp"

namespace quadrelo::terminfo {

namespace {

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// A compiled entry is a few kilobytes; anything far larger is not one.
constexpr std::size_t kLargestEntry = 1 << 16;

// The first `limit` bytes of a file (all of a shorter one); nothing when it
// cannot be opened. Plain reads: the C++ streams would bring their locales
// and formatting into the program for this one file.
std::optional<std::string> fileStart(const std::string& path, std::size_t limit) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string bytes(limit, '\0');
    std::size_t got = 0;
    while (got < limit) {
        const ssize_t n = ::read(fd, bytes.data() + got, limit - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    bytes.resize(got);
    return bytes;
}

}  // namespace

bool environmentTerminalErasesWithBackground() {
    const Places places{variable("TERM"), variable("TERMINFO"), variable("HOME"), variable("TERMINFO_DIRS")};
    for (const std::string& path : candidates(places)) {
        const std::optional<std::string> bytes = fileStart(path, kLargestEntry);
        if (!bytes) continue;
        // The first real entry found is the terminal's, whatever it says.
        if (const auto bce = flag(*bytes, kBackgroundColourErase)) return *bce;
    }
    return false;
}

}  // namespace quadrelo::terminfo
