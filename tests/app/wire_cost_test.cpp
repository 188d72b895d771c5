// The bytes the renderer sends over the benchmark's canonical sessions, held
// to today's figures: a change that costs more on the wire fails here even
// when every screen stays right, and a change that costs clearly less fails
// too, until its figures are lowered, so that the next one is held to them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

#include "support/wire_sessions.hpp"

namespace quadrelo::testing {
namespace {

// The pinned figures, in bytes, at each size of kWireSizes (80 x 25, 200 x 60).
// Lower them, and the date, whenever the test asks to.
constexpr const char* kLastLowered = "2026-12-13";

// Beside the canonical sessions, the frame below.
constexpr std::string_view kRowCutShort = "row_cut_short_above_text";

struct Pin {
    std::string_view name;
    std::array<std::size_t, kWireSizes.size()> bytes;
};

// clang-format off
constexpr Pin kPins[] = {
    {"startup",                    {  493,    493}},
    {"y_ten_times",                {  843,    843}},
    {"d_at_size_4_and_back",       {  816,    765}},
    {"spiral_eq_100",              { 2945,  12129}},
    {"typed_100_answers_size_10",  { 3221,   3096}},
    {"rotation_unrecognised_keys", { 1352,   1310}},
    {"pasted_10000_answers",       { 7692,  15483}},
    {kRowCutShort,                 {   93,     93}},
};
// clang-format on

// A saving smaller than this share of a figure may be noise of a change
// elsewhere and does not ask for the figure to be lowered.
constexpr std::size_t kSlackPercent = 2;

void expectPinned(std::string_view name, std::size_t sizeIndex, std::size_t bytes) {
    const WireSize size = kWireSizes[sizeIndex];
    const std::string where =
        std::string(name) + " at " + std::to_string(size.columns) + "x" + std::to_string(size.rows);
    const Pin* pin = std::find_if(std::begin(kPins), std::end(kPins), [&](const Pin& p) { return p.name == name; });
    ASSERT_NE(pin, std::end(kPins)) << where << " has no pinned figure";
    const std::size_t pinned = pin->bytes[sizeIndex];
    if (bytes > pinned) {
        ADD_FAILURE() << where << " costs " << bytes << " bytes, more than the " << pinned << " pinned on "
                      << kLastLowered;
    } else if (bytes * 100 < pinned * (100 - kSlackPercent)) {
        ADD_FAILURE() << where << " costs " << bytes << " bytes, more than " << kSlackPercent << " % below the "
                      << pinned << " pinned on " << kLastLowered << ": lower its figure to " << bytes
                      << " and the date";
    }
}

TEST(WireCost, EachCanonicalSessionCostsItsPinnedFigure) {
    ASSERT_EQ(std::size(kPins), wireSessions().size() + 1) << "every session has its figures, and only those";
    for (const WireSession& session : wireSessions()) {
        for (std::size_t i = 0; i < kWireSizes.size(); ++i) {
            expectPinned(session.name, i, wireBytes(recordWire(session, kWireSizes[i])));
        }
    }
}

// In the sessions, every row whose blank end is erased has a row below it
// that starts with a blank too, or is the window's last row; nothing there
// would tell whether the blank end is looked for from the row's own last
// cell. This frame does: a row written shorter above a row of text, whose end
// is erased rather than written in blanks.
Recording rowCutShort(WireSize size) {
    TextWindow window(size.columns, size.rows);
    window.write("1234567890");
    Recording recording{{window}, {}, size.columns, size.rows};
    window.clear();
    window.write("1\r\n2");
    recording.windows.push_back(window);
    return recording;
}

TEST(WireCost, ARowCutShortAboveARowOfTextCostsItsPinnedFigure) {
    for (std::size_t i = 0; i < kWireSizes.size(); ++i) {
        expectPinned(kRowCutShort, i, wireBytes(rowCutShort(kWireSizes[i])));
    }
}

}  // namespace
}  // namespace quadrelo::testing
