// The work one typed character costs at 200 x 60, from its byte to the bytes
// of its frame: the key decoder, the echo into the text window and the
// renderer's frame. Meant for counting instructions:
//   valgrind --tool=callgrind --toggle-collect='*typeOne*'
//       ./build-bench/quadrelo_bench --benchmark_filter=BM_TypedCharacter
// (one command line)
// then the total divided by the 2000 characters typed (1000 iterations of
// two: a digit, each time another, and a backspace).

#include <benchmark/benchmark.h>

#include <string>

#include "keys/key_decoder.hpp"
#include "screen/renderer.hpp"
#include "screen/text_window.hpp"

namespace quadrelo::bench {
namespace {

[[gnu::noinline]] std::size_t typeOne(TextWindow& window, Renderer& renderer, KeyDecoder& decoder, std::uint8_t byte,
                                      std::int64_t now) {
    decoder.feed(byte, now);
    const Key key = decoder.next();
    window.put(key.code);
    return renderer.frame(window).size();
}

void BM_TypedCharacter_200x60(benchmark::State& state) {
    TextWindow window(200, 60);
    // A full screen of text, as after a large display, the cursor at a prompt.
    for (int row = 1; row < 60; ++row) {
        window.write(std::string(190, static_cast<char>('a' + row % 26)));
        window.write("\r\n");
    }
    window.write("Zadaj cislo: ");
    Renderer renderer;
    renderer.startOver(200, 60);
    renderer.frame(window);
    KeyDecoder decoder;
    std::int64_t now = 0;
    std::size_t bytes = 0;
    std::uint8_t digit = 0;
    for (auto _ : state) {
        // Another digit each time, so that every character changes a cell.
        digit = static_cast<std::uint8_t>((digit + 1) % 10);
        bytes += typeOne(window, renderer, decoder, static_cast<std::uint8_t>('0' + digit), now += 100);
        bytes += typeOne(window, renderer, decoder, '\b', now += 100);
    }
    state.counters["bytes/char"] = static_cast<double>(bytes) / static_cast<double>(2 * state.iterations());
}
BENCHMARK(BM_TypedCharacter_200x60)->Iterations(1000);

}  // namespace
}  // namespace quadrelo::bench
