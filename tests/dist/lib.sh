# Shared by the checks of the releases, each run as `bash CHECK DIST` on the
# folder `make dist` wrote: DIST as a full path, TREE the top of the source
# tree, the one artifact of a kind, and the end-to-end helpers (WORK, fail,
# expect_eq, finish, and the tmux ones, the Windows console's among them).
# BIN, the program those start, is set by each check to the one it unpacks.
DIST=$(cd "${1:?the folder make dist wrote}" && pwd)
TREE=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/windows_lib.sh"
BIN=

# artifact PATTERN: the path of the one file in DIST whose name matches; a
# check without it cannot go on: `x=$(artifact PATTERN) || exit`.
artifact() {
    local found=("$DIST"/$1)
    if [ ${#found[@]} -ne 1 ] || [ ! -f "${found[0]}" ]; then
        echo "FAIL: $DIST holds no single $1" >&2
        return 1
    fi
    echo "${found[0]}"
}
