// Finding $TERM's compiled entry.
#include "posix/terminfo_file.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "screen/terminfo.hpp"
#include "support/terminfo_entry.hpp"

namespace quadrelo::terminfo {
namespace {

using testing::terminfoEntry;

// The loader, through the environment: an entry under $TERMINFO in the hex
// layout wins over the system's.
TEST(TerminfoFile, FindsTheEntryNamedByTheEnvironment) {
    // The process id keeps concurrent runs from sharing one directory.
    const auto dir = std::filesystem::temp_directory_path() / ("quadrelo-terminfo-" + std::to_string(::getpid()));
    // The subdirectory is the hex code of the entry name's first letter, q.
    std::filesystem::create_directories(dir / "71");
    // The first entry written has the background-colour-erase capability.
    std::ofstream(dir / "71" / "qterm", std::ios::binary) << terminfoEntry(38, {kBackgroundColourErase});
    const char* savedTerm = std::getenv("TERM");
    // The value is copied because setenv can invalidate the pointer getenv returned.
    const std::string term = savedTerm ? savedTerm : "";
    ::setenv("TERMINFO", dir.c_str(), 1);
    ::setenv("TERM", "qterm", 1);
    EXPECT_TRUE(environmentTerminalErasesWithBackground());
    // With the same file rewritten without the capability, the next call must read false.
    std::ofstream(dir / "71" / "qterm", std::ios::binary | std::ios::trunc) << terminfoEntry(38, {});
    EXPECT_FALSE(environmentTerminalErasesWithBackground());
    ::setenv("TERM", "no-such-terminal", 1);
    // A name with no entry counts as not erasing with the background.
    EXPECT_FALSE(environmentTerminalErasesWithBackground());
    ::unsetenv("TERMINFO");
    // The caller's TERM is put back, or removed if it was unset.
    if (savedTerm) ::setenv("TERM", term.c_str(), 1);
    else ::unsetenv("TERM");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace quadrelo::terminfo
