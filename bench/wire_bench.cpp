// Bytes on the wire over whole sessions, side by side with ncurses and with a
// per-frame bound (wire_bound.hpp). Each session is a key script the real
// program runs (support/wire_sessions.hpp, shared with the unit test that pins
// our figures); the windows it shows are then drawn by our renderer and, on a
// pty of the same size, by ncurses, for a terminal with background-colour
// erase (xterm-256color). Every session runs at 80 x 25 and 200 x 60. Counters: `bytes` ours, `ncurses` and `bound` the others, and the
// ratios `/ncurses` (goal below 1) and `/bound` (goal at most 1.2).

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "ncurses_peer.hpp"
#include "support/wire_sessions.hpp"
#include "wire_bound.hpp"

namespace quadrelo::bench {
namespace {

using testing::kWireSizes;
using testing::Recording;
using testing::recordWire;
using testing::wireBytes;
using testing::WireSession;
using testing::wireSessions;
using testing::WireSize;

struct Figures {
    std::size_t ours = 0;
    std::size_t bound = 0;
    std::optional<std::size_t> ncurses;
    std::size_t frames = 0;
};

Figures measure(const WireSession& session, WireSize size) {
    const Recording rec = recordWire(session, size);
    Figures f;
    f.ours = wireBytes(rec);
    FrameBound bound;
    for (const TextWindow& w : rec.windows) f.bound += bound.frame(w);
    f.frames = rec.windows.size();
    f.ncurses = ncursesBytes(rec.windows, size.columns, size.rows);
    return f;
}

void BM_Wire(benchmark::State& state, const WireSession* session, WireSize size) {
    Figures f;
    for (auto _ : state) f = measure(*session, size);
    state.counters["frames"] = static_cast<double>(f.frames);
    state.counters["bytes"] = static_cast<double>(f.ours);
    state.counters["bound"] = static_cast<double>(f.bound);
    state.counters["/bound"] = f.bound ? static_cast<double>(f.ours) / static_cast<double>(f.bound) : 0;
    std::string label;
    const bool boundMet = f.ours * 10 <= f.bound * 12;
    if (f.ncurses) {
        state.counters["ncurses"] = static_cast<double>(*f.ncurses);
        state.counters["/ncurses"] = static_cast<double>(f.ours) / static_cast<double>(*f.ncurses);
        label = f.ours < *f.ncurses && boundMet ? "goal=met" : "goal=MISSED";
    } else {
        label = "no ncurses peer built";
    }
    state.SetLabel(label);
}

const bool registered = [] {
    for (const WireSession& s : wireSessions()) {
        for (const WireSize size : kWireSizes) {
            const std::string name =
                std::string("BM_Wire/") + s.name + "/" + std::to_string(size.columns) + "x" + std::to_string(size.rows);
            benchmark::RegisterBenchmark(name.c_str(), BM_Wire, &s, size)->Iterations(1)->Unit(benchmark::kMillisecond);
        }
    }
    return true;
}();

}  // namespace
}  // namespace quadrelo::bench
