#include "posix/write_all.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace quadrelo {

namespace {

// How long to wait for room before trying again, when the descriptor is
// non-blocking and the terminal is not reading.
constexpr int kRoomWaitMs = 100;

}  // namespace

void writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN) {
                struct pollfd p {fd, POLLOUT, 0};
                ::poll(&p, 1, kRoomWaitMs);
                continue;
            }
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

}  // namespace quadrelo
