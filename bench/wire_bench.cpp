// Bytes on the wire over whole sessions, side by side with ncurses and with a
// per-frame bound (wire_bound.hpp). Each session is a key script the real
// program runs (recording.hpp); the windows it shows are then drawn by our
// renderer and, on a pty of the same size, by ncurses, for a terminal with
// background-colour erase (xterm-256color). Every session runs at 80 x 25 and
// 200 x 60. Counters: `bytes` ours, `ncurses` and `bound` the others, and the
// ratios `/ncurses` (goal below 1) and `/bound` (goal at most 1.2).

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "ncurses_peer.hpp"
#include "recording.hpp"
#include "screen/renderer.hpp"
#include "wire_bound.hpp"

namespace quadrelo::bench {
namespace {

std::vector<std::string> typed(const std::string& text) {
    std::vector<std::string> keys;
    for (char c : text) keys.emplace_back(1, c);
    return keys;
}

std::vector<std::string> append(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The answers "1" to "n" for a typed matrix, each followed by Enter.
std::string answers(int n) {
    std::string text;
    for (int i = 1; i <= n; ++i) text += std::to_string(i % 97 - 48) + "\r";
    return text;
}

// A paste arrives in pieces of what one read of a tty gives.
std::vector<std::string> pasted(const std::string& text) {
    std::vector<std::string> keys;
    for (std::size_t at = 0; at < text.size(); at += 1024) keys.push_back(text.substr(at, 1024));
    return keys;
}

void size100(Program& program) { program.MAX = 100; }

struct Session {
    const char* name;
    std::vector<std::string> keys;
    void (*prepare)(Program&);
};

const std::vector<Session>& sessions() {
    static const std::vector<Session> all = {
        {"startup", {}, nullptr},
        {"y_ten_times", std::vector<std::string>(10, "y"), nullptr},
        {"d_at_size_4_and_back", {"a", "4\r", "d", " "}, nullptr},
        {"spiral_eq_100", {"h", " "}, equationSystem100},
        {"typed_100_answers_size_10", append({"a", "1", "0", "\r", "b"}, typed(answers(100))), nullptr},
        {"rotation_unrecognised_keys", {"g", "x", "5", "\x1b[A", "r", "q", " "}, nullptr},
        {"pasted_10000_answers", append({"b"}, pasted(answers(10000))), size100},
    };
    return all;
}

struct Figures {
    std::size_t ours = 0;
    std::size_t bound = 0;
    std::optional<std::size_t> ncurses;
    std::size_t frames = 0;
};

Figures measure(const Session& session, int columns, int rows) {
    const Recording rec = record(columns, rows, session.keys, session.prepare, true);
    Figures f;
    Renderer renderer;
    renderer.setBackgroundErase(true);
    renderer.startOver(columns, rows);
    FrameBound bound;
    for (const TextWindow& w : rec.windows) {
        f.ours += renderer.frame(w).size();
        f.bound += bound.frame(w);
    }
    f.frames = rec.windows.size();
    f.ncurses = ncursesBytes(rec.windows, columns, rows);
    return f;
}

void BM_Wire(benchmark::State& state, const Session* session, int columns, int rows) {
    Figures f;
    for (auto _ : state) f = measure(*session, columns, rows);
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
    for (const Session& s : sessions()) {
        for (const auto& [cols, rows] : {std::pair{80, 25}, std::pair{200, 60}}) {
            const std::string name = std::string("BM_Wire/") + s.name + "/" + std::to_string(cols) + "x" + std::to_string(rows);
            benchmark::RegisterBenchmark(name.c_str(), BM_Wire, &s, cols, rows)->Iterations(1)->Unit(benchmark::kMillisecond);
        }
    }
    return true;
}();

}  // namespace
}  // namespace quadrelo::bench
