// Start-up of the real program on a pseudo-terminal of 80 x 25: from the fork
// that runs it to the end of its first full frame (the menu's last line and
// the end of the synchronized frame have arrived), and its peak resident
// memory (VmHWM, just before it is ended). The peer is /bin/true run the same
// way: what any exec costs on this machine.
//
// The program is the `quadrelo` next to this benchmark binary, or the one
// named by QUADRELO_BIN.

#include <benchmark/benchmark.h>

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace quadrelo {
namespace {

using Clock = std::chrono::steady_clock;

std::string programPath() {
    if (const char* env = std::getenv("QUADRELO_BIN")) return env;
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "quadrelo";
    std::string path(self, static_cast<std::size_t>(n));
    return path.substr(0, path.rfind('/') + 1) + "quadrelo";
}

long highWaterKb(pid_t pid) {
    std::FILE* status = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r");
    if (!status) return 0;
    char line[256];
    long kb = 0;
    while (std::fgets(line, sizeof line, status)) {
        if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) break;
    }
    std::fclose(status);
    return kb;
}

struct Launch {
    double seconds = 0;  // fork to the awaited output (or to the exit)
    long maxRssKb = 0;
    bool ok = false;
};

// Runs `path` on a fresh pty; when `awaited` is not empty, waits for it in the
// output, then ends the program with SIGTERM.
Launch launch(const std::string& path, const std::string& awaited) {
    Launch result;
    struct winsize size {};
    size.ws_col = 80;
    size.ws_row = 25;
    int master = -1;
    const Clock::time_point start = Clock::now();
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
    if (pid < 0) return result;
    if (pid == 0) {
        ::execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    std::string seen;
    bool found = awaited.empty();
    char buffer[65536];
    while (!found) {
        struct pollfd p {master, POLLIN, 0};
        if (::poll(&p, 1, 5000) <= 0) break;
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0) break;
        seen.append(buffer, static_cast<std::size_t>(n));
        // The awaited text, and after it the end of the synchronized frame.
        const std::size_t at = seen.find(awaited);
        found = at != std::string::npos && seen.find("\x1b[?2026l", at) != std::string::npos;
    }
    const Clock::time_point arrived = Clock::now();
    // The high-water mark of the program's own image (ru_maxrss would also
    // count the forked copy of this benchmark before the exec).
    if (!awaited.empty()) result.maxRssKb = highWaterKb(pid);
    if (!awaited.empty()) ::kill(pid, SIGTERM);
    // Drain until the pty closes so the program never blocks on a full buffer.
    for (;;) {
        struct pollfd p {master, POLLIN, 0};
        if (::poll(&p, 1, 2000) <= 0) break;
        if (::read(master, buffer, sizeof buffer) <= 0) break;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    ::close(master);
    result.seconds = std::chrono::duration<double>((awaited.empty() ? Clock::now() : arrived) - start).count();
    result.ok = found;
    return result;
}

void report(benchmark::State& state, const std::string& path, const std::string& awaited) {
    long maxRss = 0;
    for (auto _ : state) {
        const Launch run = launch(path, awaited);
        if (!run.ok) {
            state.SkipWithError(("no first frame from " + path).c_str());
            return;
        }
        state.SetIterationTime(run.seconds);
        if (run.maxRssKb > maxRss) maxRss = run.maxRssKb;
    }
    if (!awaited.empty()) state.SetLabel("peak_rss_kB=" + std::to_string(maxRss));
}

void BM_StartupToFirstFrame(benchmark::State& state) { report(state, programPath(), "x) Koniec"); }
BENCHMARK(BM_StartupToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_StartupPeer_BinTrue(benchmark::State& state) { report(state, "/bin/true", ""); }
BENCHMARK(BM_StartupPeer_BinTrue)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
}  // namespace quadrelo
