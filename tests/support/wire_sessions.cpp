/*
 * Names the key scripts whose rendered output gets measured, built with helpers that turn text
 * into one-key chunks or tty-read-sized pieces. recordWire() runs one session through record() at
 * one size. wireBytes() replays the recorded windows through a fresh Renderer and totals the bytes
 * it would send.
 */
#include "support/wire_sessions.hpp"

#include "screen/renderer.hpp"

namespace quadrelo::testing {

namespace {

// Each character becomes its own chunk, as if typed one key at a time.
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
    // Pieces are 1024 bytes with a shorter last one: 2500 bytes arrive as 1024, 1024 and 452.
    for (std::size_t at = 0; at < text.size(); at += 1024) keys.push_back(text.substr(at, 1024));
    return keys;
}

void size100(Program& program) { program.MAX = 100; }

}  // namespace

const std::vector<WireSession>& wireSessions() {
    // Built on the first call and then shared by every caller.
    static const std::vector<WireSession> all = {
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

Recording recordWire(const WireSession& session, WireSize size) {
    return record(size.columns, size.rows, session.keys, session.prepare, true);
}

std::size_t wireBytes(const Recording& recording) {
    Renderer renderer;
    // The renderer is set up for the recording's terminal before its first frame. The length of
    // each frame's string is then added up.
    renderer.setBackgroundErase(true);
    renderer.startOver(recording.columns, recording.rows);
    std::size_t bytes = 0;
    for (const TextWindow& window : recording.windows) bytes += renderer.frame(window).size();
    return bytes;
}

}  // namespace quadrelo::testing
