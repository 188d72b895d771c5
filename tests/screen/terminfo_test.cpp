#include "screen/terminfo.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "posix/terminfo_file.hpp"

namespace quadrelo::terminfo {
namespace {

// A compiled entry with `booleans` flags, those in `set` true.
std::string entry(int booleans, std::initializer_list<int> set, int magic = 0432) {
    const std::string names = "test|a test terminal";
    std::string out;
    for (int v : {magic, static_cast<int>(names.size() + 1), booleans, 0, 0, 0}) {
        out.push_back(static_cast<char>(v & 0xFF));
        out.push_back(static_cast<char>(v >> 8));
    }
    out += names;
    out.push_back('\0');
    std::string flags(static_cast<std::size_t>(booleans), '\0');
    for (int i : set) flags[static_cast<std::size_t>(i)] = 1;
    return out + flags;
}

TEST(TerminfoFlag, ReadsTheBooleanAtItsIndexInBothFormats) {
    EXPECT_EQ(flag(entry(38, {kBackgroundColourErase}), kBackgroundColourErase), true);
    EXPECT_EQ(flag(entry(38, {27, 29}), kBackgroundColourErase), false);
    EXPECT_EQ(flag(entry(38, {kBackgroundColourErase}, 01036), kBackgroundColourErase), true);
    EXPECT_EQ(flag(entry(20, {}), kBackgroundColourErase), false);  // the entry stops short of it
    // It stops just short of it: the byte after the booleans is not one of them.
    EXPECT_EQ(flag(entry(kBackgroundColourErase, {}) + '\x01', kBackgroundColourErase), false);
}

TEST(TerminfoFlag, BytesThatAreNoEntryGiveNothing) {
    EXPECT_EQ(flag("", kBackgroundColourErase), std::nullopt);
    EXPECT_EQ(flag("# a text file, not a compiled entry\n", kBackgroundColourErase), std::nullopt);
    const std::string whole = entry(38, {kBackgroundColourErase});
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
    const auto files = candidates({"xterm", "/ti", "/home/u", "/a::/b"});
    const std::vector<std::string> expected = {
        "/ti/x/xterm", "/ti/78/xterm", "/home/u/.terminfo/x/xterm", "/home/u/.terminfo/78/xterm",
        "/a/x/xterm", "/a/78/xterm", "/usr/share/terminfo/x/xterm", "/usr/share/terminfo/78/xterm",
        "/b/x/xterm", "/b/78/xterm", "/etc/terminfo/x/xterm", "/etc/terminfo/78/xterm",
        "/lib/terminfo/x/xterm", "/lib/terminfo/78/xterm", "/usr/share/terminfo/x/xterm", "/usr/share/terminfo/78/xterm"};
    EXPECT_EQ(files, expected);
    EXPECT_EQ(candidates({"xterm", "", "", ""}).front(), "/etc/terminfo/x/xterm");
}

TEST(TerminfoPlaces, NamesThatCouldLeaveTheDirectoriesAreNotLookedUp) {
    for (const char* term : {"", "..", ".", "../../etc/passwd", "x/y"}) EXPECT_TRUE(candidates({term, "/ti", "/h", ""}).empty()) << term;
}

// The loader, through the environment: an entry under $TERMINFO in the hex
// layout wins over the system's. Only the Unix terminal loads terminfo.
#ifndef _WIN32
TEST(TerminfoFile, FindsTheEntryNamedByTheEnvironment) {
    const auto dir = std::filesystem::temp_directory_path() / ("quadrelo-terminfo-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "71");
    std::ofstream(dir / "71" / "qterm", std::ios::binary) << entry(38, {kBackgroundColourErase});
    const char* savedTerm = std::getenv("TERM");
    const std::string term = savedTerm ? savedTerm : "";
    ::setenv("TERMINFO", dir.c_str(), 1);
    ::setenv("TERM", "qterm", 1);
    EXPECT_TRUE(environmentTerminalErasesWithBackground());
    std::ofstream(dir / "71" / "qterm", std::ios::binary | std::ios::trunc) << entry(38, {});
    EXPECT_FALSE(environmentTerminalErasesWithBackground());
    ::setenv("TERM", "no-such-terminal", 1);
    EXPECT_FALSE(environmentTerminalErasesWithBackground());
    ::unsetenv("TERMINFO");
    if (savedTerm) ::setenv("TERM", term.c_str(), 1);
    else ::unsetenv("TERM");
    std::filesystem::remove_all(dir);
}
#endif

}  // namespace
}  // namespace quadrelo::terminfo
