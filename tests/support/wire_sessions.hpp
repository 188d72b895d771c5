#pragma once
// The canonical sessions whose bytes on the wire the benchmark sets beside
// its peers and a unit test pins: key scripts the real program runs, each at
// every size in kWireSizes, on a terminal with background-colour erase.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "app/program.hpp"
#include "support/recording.hpp"

namespace quadrelo::testing {

struct WireSession {
    const char* name;
    std::vector<std::string> keys;  // chunks of keys, as record() takes them
    void (*prepare)(Program&);      // settings made before the run, if any
};

const std::vector<WireSession>& wireSessions();

struct WireSize {
    int columns;
    int rows;
};

inline constexpr std::array<WireSize, 2> kWireSizes = {{{80, 25}, {200, 60}}};

// The windows the session shows at a size.
Recording recordWire(const WireSession& session, WireSize size);

// The bytes our renderer sends to show the recorded windows one after the
// other, starting on a terminal of the recording's size of which nothing is
// known.
std::size_t wireBytes(const Recording& recording);

}  // namespace quadrelo::testing
