#pragma once
// Writes every byte to a descriptor, through interrupted and partial writes
// and a terminal that is slow to take them. Async-signal-safe: the signal
// handlers that hand the terminal back write with it too.

#include <string_view>

namespace quadrelo {

void writeAll(int fd, std::string_view bytes);

}  // namespace quadrelo
