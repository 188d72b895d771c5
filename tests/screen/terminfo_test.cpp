/*
 * Tests the terminfo reader. `flag` pulls one boolean capability out of the bytes of a compiled
 * entry built by `terminfoEntry`, and gives nullopt for bytes that are no entry. `candidates`
 * turns a terminal name and three places into the ordered list of files to try.
 */
#include "screen/terminfo.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/terminfo_entry.hpp"

namespace quadrelo::terminfo {
namespace {

using testing::terminfoEntry;

TEST(TerminfoFlag, ReadsTheBooleanAtItsIndexInBothFormats) {
    EXPECT_EQ(flag(terminfoEntry(38, {kBackgroundColourErase}), kBackgroundColourErase), true);
    EXPECT_EQ(flag(terminfoEntry(38, {27, 29}), kBackgroundColourErase), false);
    EXPECT_EQ(flag(terminfoEntry(38, {kBackgroundColourErase}, 01036), kBackgroundColourErase), true);
    // An entry with only 20 booleans answers false, not nullopt, for an index past them.
    EXPECT_EQ(flag(terminfoEntry(20, {}), kBackgroundColourErase), false);  // the entry stops short of it
    // It stops just short of it: the byte after the booleans is not one of them.
    EXPECT_EQ(flag(terminfoEntry(kBackgroundColourErase, {}) + '\x01', kBackgroundColourErase), false);
}

TEST(TerminfoFlag, BytesThatAreNoEntryGiveNothing) {
    EXPECT_EQ(flag("", kBackgroundColourErase), std::nullopt);
    EXPECT_EQ(flag("# a text file, not a compiled entry\n", kBackgroundColourErase), std::nullopt);
    const std::string whole = terminfoEntry(38, {kBackgroundColourErase});
    // The first 30 bytes of a valid entry hold fewer bytes than its header promises, so they count
    // as no entry.
    EXPECT_EQ(flag(whole.substr(0, 30), kBackgroundColourErase), std::nullopt);  // cut short
}

// The index must be the real one: the system's own entries, where present.
TEST(TerminfoFlag, AgreesWithTheSystemEntries) {
    const struct {
        const char* path;
        bool bce;
    } known[] = {{"/usr/share/terminfo/x/xterm-256color", true}, {"/lib/terminfo/x/xterm-256color", true},
                 {"/usr/share/terminfo/s/screen", false}, {"/lib/terminfo/s/screen", false},
                 // bce without its neighbours (can_change, hue_lightness_saturation)
                 {"/usr/share/terminfo/x/xterm", true}, {"/lib/terminfo/x/xterm", true}};
    // Counts the entries that were found. When none exist on this machine, the test is skipped
    // rather than passing with nothing checked.
    int checked = 0;
    for (const auto& k : known) {
        std::ifstream file(k.path, std::ios::binary);
        if (!file) continue;
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_EQ(flag(bytes, kBackgroundColourErase), k.bce) << k.path;
        ++checked;
    }
    if (checked == 0) GTEST_SKIP() << "no system terminfo entries";
}

TEST(TerminfoPlaces, EveryDirectoryInOrderInBothLayouts) {
    // The order comes from the expected list. The second field is tried first, then the third with
    // ".terminfo" added. The fourth is split at colons, and its empty element stands for
    // /usr/share/terminfo. The fixed directories follow. Each directory is tried under the name's
    // first letter and under its hex code, here 78 for 'x'.
    const auto files = candidates({"xterm", "/ti", "/home/u", "/a::/b"});
    const std::vector<std::string> expected = {
        "/ti/x/xterm", "/ti/78/xterm", "/home/u/.terminfo/x/xterm", "/home/u/.terminfo/78/xterm",
        "/a/x/xterm", "/a/78/xterm", "/usr/share/terminfo/x/xterm", "/usr/share/terminfo/78/xterm",
        "/b/x/xterm", "/b/78/xterm", "/etc/terminfo/x/xterm", "/etc/terminfo/78/xterm",
        "/lib/terminfo/x/xterm", "/lib/terminfo/78/xterm", "/usr/share/terminfo/x/xterm", "/usr/share/terminfo/78/xterm"};
    EXPECT_EQ(files, expected);
    // Empty fields add no places, so the list starts at /etc/terminfo.
    EXPECT_EQ(candidates({"xterm", "", "", ""}).front(), "/etc/terminfo/x/xterm");
}

TEST(TerminfoPlaces, NamesThatCouldLeaveTheDirectoriesAreNotLookedUp) {
    // Names that are empty, made only of dots, or that hold a slash give no files at all.
    for (const char* term : {"", "..", ".", "../../etc/passwd", "x/y"}) EXPECT_TRUE(candidates({term, "/ti", "/h", ""}).empty()) << term;
}
}  // namespace
}  // namespace quadrelo::terminfo
