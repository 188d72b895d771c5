/*
 * Reads one boolean capability straight from the bytes of a compiled terminfo entry, and lists the
 * file paths where such an entry may be found. `flag` checks the header's magic and sizes, then
 * indexes past the header and the names section into the booleans. `candidates` turns the
 * environment fields of `Places` into paths, two per directory. The two functions share no state.
 */
#include "screen/terminfo.hpp"

namespace quadrelo::terminfo {

namespace {

constexpr int kMagic = 0432;
constexpr int kMagic32 = 01036;
constexpr std::size_t kHeaderBytes = 12;

// Unsigned little-endian 16-bit read of bytes at and at+1; the caller must make sure both are in
// range, which `flag` does by requiring the full 12-byte header first.
int little16(std::string_view bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8);
}

void addDirectory(std::vector<std::string>& out, const std::string& dir, const std::string& term) {
    if (dir.empty()) return;
    static constexpr char kHex[] = "0123456789abcdef";
    // Safe to read because `candidates` rejects an empty name before calling; for "xterm" the byte
    // 0x78 yields the hex directory "78".
    const auto first = static_cast<unsigned char>(term[0]);
    out.push_back(dir + '/' + term[0] + '/' + term);
    out.push_back(dir + '/' + kHex[first >> 4] + kHex[first & 15] + '/' + term);
}

}  // namespace

std::optional<bool> flag(std::string_view compiled, int index) {
    if (compiled.size() < kHeaderBytes || index < 0) return std::nullopt;
    const int magic = little16(compiled, 0);
    if (magic != kMagic && magic != kMagic32) return std::nullopt;
    const int names = little16(compiled, 2);
    const int booleans = little16(compiled, 4);
    // Sizes read as negative (0xFFFF and up) mean a damaged entry.
    if (names >= 0x8000 || booleans >= 0x8000) return std::nullopt;
    // An index past the entry's boolean section means the capability is absent (false), not that
    // the bytes are bad.
    if (index >= booleans) return false;
    // The boolean at `index` sits after the header and the names: with 10 name bytes, index 28 is
    // byte 12 + 10 + 28 = 50.
    const std::size_t at = kHeaderBytes + static_cast<std::size_t>(names) + static_cast<std::size_t>(index);
    if (at >= compiled.size()) return std::nullopt;
    // Only a byte of exactly 1 counts as set; any other value reads as false.
    return compiled[at] == 1;
}

std::vector<std::string> candidates(const Places& places) {
    std::vector<std::string> out;
    const std::string& term = places.term;
    // Rejecting '/', "." and ".." keeps every joined path inside its directory.
    if (term.empty() || term.find('/') != std::string::npos || term == "." || term == "..") return out;
    addDirectory(out, places.terminfo, term);
    if (!places.home.empty()) addDirectory(out, places.home + "/.terminfo", term);
    std::size_t start = 0;
    // Allowing start == size lets a trailing colon yield one last empty entry: "a:" gives "a",
    // then "" (taken as /usr/share/terminfo), then start becomes 3 and the loop stops.
    while (!places.terminfoDirs.empty() && start <= places.terminfoDirs.size()) {
        std::size_t end = places.terminfoDirs.find(':', start);
        if (end == std::string::npos) end = places.terminfoDirs.size();
        const std::string dir = places.terminfoDirs.substr(start, end - start);
        addDirectory(out, dir.empty() ? "/usr/share/terminfo" : dir, term);
        start = end + 1;
    }
    // Duplicates are kept, so /usr/share/terminfo may be listed more than once.
    for (const char* dir : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"}) addDirectory(out, dir, term);
    return out;
}

}  // namespace quadrelo::terminfo
