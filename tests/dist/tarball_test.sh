#!/usr/bin/env bash
# The tarballs for other distributions: each unpacks to one folder named for
# the version and the processor, holding the program, stripped and the same
# as the Debian package's, its manual page, the README and the LICENSE, every
# entry owned by root (0/0) rather than by whoever packed it.
source "$(dirname "$0")/lib.sh"

# check_tarball PROCESSOR DEBIAN_ARCH RUNNER...: RUNNER starts a program of
# that processor on this machine.
check_tarball() {
    local processor=$1 arch=$2 tarball deb folder version
    shift 2
    tarball=$(artifact "quadrelo-*-linux-$processor.tar.gz") || return
    deb=$(artifact "quadrelo_*_$arch.deb") || return
    folder=$(basename "$tarball" .tar.gz)
    expect_eq "$(tar --list --file "$tarball" | sort)" \
        "$(printf "$folder/%s\n" "" LICENSE README.md quadrelo quadrelo.1 | sort)" "$processor: one folder, its files"
    expect_eq "$(tar --list --verbose --numeric-owner --file "$tarball" | awk '{ print $2 }' | sort -u)" "0/0" \
        "$processor: owners"
    mkdir -p "$WORK/$processor"
    tar --extract --directory "$WORK/$processor" --file "$tarball"
    BIN=$WORK/$processor/$folder/quadrelo
    version=$("$@" "$BIN" --version)
    expect_eq "$folder" "quadrelo-${version#quadrelo }-linux-$processor" "$processor: the folder names the version"
    grep -q -F "quadrelo-${version#quadrelo }-linux-" "$TREE/README.md" || fail "README.md names another version's tarballs"
    readelf --section-headers --wide "$BIN" | grep -q -E '\.symtab|\.debug' && fail "$processor: the program is not stripped"
    dpkg-deb --fsys-tarfile "$deb" | tar --extract --to-stdout ./usr/bin/quadrelo | cmp -s - "$BIN" \
        || fail "$processor: the program differs from the Debian package's"
    cmp -s "$TREE/LICENSE" "$WORK/$processor/$folder/LICENSE" || fail "$processor: LICENSE"
    cmp -s "$TREE/README.md" "$WORK/$processor/$folder/README.md" || fail "$processor: README.md"
    grep -q "^\.TH QUADRELO 1 .* \"Quadrelo ${version#quadrelo }\"" "$WORK/$processor/$folder/quadrelo.1" \
        || fail "$processor: the manual page's header names the version"
}
check_tarball x86_64 amd64 env
check_tarball aarch64 arm64 qemu-aarch64 -L /usr/aarch64-linux-gnu
finish
