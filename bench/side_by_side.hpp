#pragma once
// Timing of several implementations of one job on the same inputs, in one
// process: every round times each contender once over the whole input class,
// in turn, so that a burst of load from elsewhere on the machine falls on all
// of them alike. The time is the thread's CPU time: on a loaded machine the
// wall clock also counts the moments the thread waits for a core, which fall
// more often on the slower contenders' longer rounds. The figure of each is
// its median over the rounds, in ns per value.

#include <benchmark/benchmark.h>
#include <time.h>  // clock_gettime

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace quadrelo::bench {

// One implementation, made from a function that handles value i of the class
// and returns a few bits of its result, which are summed so that no work can
// be left out. The loop over the class is compiled around that function, so
// that a round makes one indirect call rather than one per value: the time is
// the implementation's, not the call's.
struct Contender {
    template <typename PerValue>
    Contender(std::string name_, PerValue perValue)
        : name(std::move(name_)), runAll([f = std::move(perValue)](std::size_t count) mutable {
              std::uint64_t sink = 0;
              for (std::size_t i = 0; i < count; ++i) sink += f(i);
              return sink;
          }) {}

    std::string name;
    std::function<std::uint64_t(std::size_t)> runAll;  // values 0 .. count - 1
};

inline constexpr int kRounds = 31;

inline double threadNanoseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

inline std::vector<double> medianNanosecondsPerValue(const std::vector<Contender>& contenders, std::size_t count) {
    std::vector<std::vector<double>> samples(contenders.size());
    std::uint64_t sink = 0;
    for (int round = 0; round < kRounds; ++round) {
        for (std::size_t c = 0; c < contenders.size(); ++c) {
            const double start = threadNanoseconds();
            sink += contenders[c].runAll(count);
            samples[c].push_back((threadNanoseconds() - start) / static_cast<double>(count));
        }
    }
    benchmark::DoNotOptimize(sink);
    std::vector<double> medians;
    for (auto& s : samples) {
        std::nth_element(s.begin(), s.begin() + kRounds / 2, s.end());
        medians.push_back(s[kRounds / 2]);
    }
    return medians;
}

// A required speed-up over one peer: ours must take at most 1/factor of its time.
struct Goal {
    std::string peer;
    double factor;
};

// Runs the contenders (ours first) and reports, as counters, each one's ns per
// value and how many times faster ours is than each peer (`x_<peer>`); the
// label says whether every goal was met.
inline void reportSideBySide(benchmark::State& state, const std::vector<Contender>& contenders, std::size_t count,
                             const std::vector<Goal>& goals) {
    std::vector<double> ns;
    for (auto _ : state) ns = medianNanosecondsPerValue(contenders, count);
    std::string missed;
    for (std::size_t c = 0; c < contenders.size(); ++c) {
        state.counters[contenders[c].name + "_ns"] = ns[c];
        if (c == 0) continue;
        const double speedUp = ns[c] / ns[0];
        state.counters["x_" + contenders[c].name] = speedUp;
        for (const Goal& g : goals) {
            if (g.peer == contenders[c].name && speedUp < g.factor) missed += " " + g.peer;
        }
    }
    state.SetLabel(missed.empty() ? "goal=met" : "goal=MISSED:" + missed);
}

}  // namespace quadrelo::bench
