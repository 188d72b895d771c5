#pragma once
// What the program wants from a terminal's compiled terminfo entry: only
// whether it erases with the current background (`bce`). Read by a small
// reader of our own, so the program needs no terminal library.
//
// The compiled form: a header of six little-endian 16-bit numbers (magic
// 0432, or 01036 for entries with 32-bit numbers; the sizes of the names, the
// booleans, the numbers, the string offsets and the string table), then the
// names ending in NUL, then one byte per boolean capability in their fixed
// order, in which `bce` is number 28.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quadrelo::terminfo {

// The boolean capability at `index` of a compiled entry: nothing when the
// bytes are not a compiled entry, false when the entry stops short of it.
std::optional<bool> flag(std::string_view compiled, int index);

inline constexpr int kBackgroundColourErase = 28;

// Where a loader looks for an entry, from the environment.
struct Places {
    std::string term;          // $TERM
    std::string terminfo;      // $TERMINFO ("" when unset)
    std::string home;          // $HOME
    std::string terminfoDirs;  // $TERMINFO_DIRS
};

// The files to try for `places.term`, in order: $TERMINFO, ~/.terminfo, each
// of $TERMINFO_DIRS (an empty one stands for /usr/share/terminfo), then
// /etc/terminfo, /lib/terminfo and /usr/share/terminfo; in each directory
// both layouts, by first letter (x/xterm) and by its hex code (78/xterm).
// None for a name that could leave those directories or is empty.
std::vector<std::string> candidates(const Places& places);

}  // namespace quadrelo::terminfo
