#!/usr/bin/env bash
# The Debian packages as a user gets them. The amd64 one passes lintian and
# installs with dpkg into a root of its own, whose database knows this
# machine's C library, so dpkg checks the package's Depends against it; there
# the program tells its version and runs in a terminal, man renders its
# manual page, and removing the package leaves no file behind. Its Depends is
# what dpkg-shlibdeps finds. The arm64 one holds the same files, and its
# program runs under QEMU with nothing but the C library's own.
source "$(dirname "$0")/lib.sh"
amd64=$(artifact 'quadrelo_*_amd64.deb') || exit
arm64=$(artifact 'quadrelo_*_arm64.deb') || exit

# No error, and no warning but one: the changelog's only entry closes no bug,
# where Debian expects a package's first upload to close the bug that
# announced it. This package is released by the program's authors, outside
# Debian's archive, and no such bug exists.
lintian --fail-on error,warning --suppress-tags initial-upload-closes-no-bugs --display-info \
    --tag-display-limit 0 "$amd64" >"$WORK/lintian" 2>&1 || fail "lintian: $(cat "$WORK/lintian")"
grep -v 'root privileges' "$WORK/lintian" >&2

root=$WORK/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
dpkg-query --status libc6 >"$root/var/lib/dpkg/status"
dpkg --root="$root" --install "$amd64" >"$WORK/dpkg" 2>&1 || fail "dpkg --install: $(cat "$WORK/dpkg")"
BIN=$root/usr/bin/quadrelo
version=$("$BIN" --version) || fail "the installed program does not run"
version=${version#quadrelo }
expect_eq "$(basename "$amd64")" "quadrelo_$version-1_amd64.deb" "the package's name"
grep -q -F "sudo apt install ./$(basename "$amd64")" "$TREE/README.md" || fail "README.md installs another package"
expect_eq "$(dpkg-deb --field "$amd64" Package Version Architecture Section)" \
    "$(printf 'Package: quadrelo\nVersion: %s-1\nArchitecture: amd64\nSection: math' "$version")" "the package's fields"
expect_eq "$(cd "$root" && find usr -type f | sort)" \
    "$(printf '%s\n' usr/bin/quadrelo usr/share/doc/quadrelo/README.md.gz usr/share/doc/quadrelo/changelog.Debian.gz \
        usr/share/doc/quadrelo/copyright usr/share/man/man1/quadrelo.1.gz | sort)" "the files installed"

# dpkg-shlibdeps, in a source tree of its own, reads what the program links.
mkdir -p "$WORK/source/debian"
printf 'Source: quadrelo\n\nPackage: quadrelo\nArchitecture: any\n' >"$WORK/source/debian/control"
expect_eq "$(cd "$WORK/source" && dpkg-shlibdeps -O "$BIN" 2>/dev/null)" \
    "shlibs:Depends=$(dpkg-deb --field "$amd64" Depends)" "Depends against dpkg-shlibdeps"

# The copyright file holds LICENSE's terms, one space in, blank lines as dots.
sed -n '/^License: Expat$/,$p' "$root/usr/share/doc/quadrelo/copyright" | tail -n +2 | sed 's/^ //; s/^\.$//' \
    >"$WORK/terms"
sed -n '/^Permission/,$p' "$TREE/LICENSE" | cmp -s - "$WORK/terms" \
    || fail "the copyright file does not hold LICENSE's terms"
head -1 "$root/usr/share/doc/quadrelo/copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' \
    || fail "the copyright file is not in the machine-readable format"

MANWIDTH=80 man --warnings -l "$root/usr/share/man/man1/quadrelo.1.gz" >"$WORK/manual" 2>"$WORK/man-errors" \
    || fail "man -l: $(cat "$WORK/man-errors")"
expect_eq "$(cat "$WORK/man-errors")" "" "man's warnings"
grep -q '^QUADRELO(1) .* QUADRELO(1)$' "$WORK/manual" || fail "the manual's header"
grep -q "^Quadrelo $version .* QUADRELO(1)$" "$WORK/manual" || fail "the manual's footer names the version"
grep -q '^EXIT STATUS$' "$WORK/manual" || fail "the manual's exit statuses"

# The installed program in a terminal, through the end-to-end tests of the
# menu and the farewell, and of the failure report, which names the source
# files the release build records relative to the tree.
for script in menu_and_exit failure_report; do
    bash "$TREE/tests/e2e/${script}_test.sh" "$BIN" >"$WORK/$script" 2>&1 || fail "$script: $(cat "$WORK/$script")"
done

dpkg --root="$root" --purge quadrelo >"$WORK/dpkg" 2>&1 || fail "dpkg --purge: $(cat "$WORK/dpkg")"
expect_eq "$(find "$root/usr" "$root/etc" -type f 2>/dev/null)" "" "files left after removal"

# arm64: the same files, and a program that needs of the system only what
# the C library's package holds (the libraries of Debian's cross copy of it).
expect_eq "$(basename "$arm64")" "quadrelo_$version-1_arm64.deb" "the arm64 package's name"
expect_eq "$(dpkg-deb --field "$arm64" Architecture)" "arm64" "the arm64 package's architecture"
dpkg-deb --field "$arm64" Depends | grep -q -x 'libc6 (>= [0-9.]*)' || fail "the arm64 package's Depends"
expect_eq "$(dpkg-deb --contents "$arm64" | awk '{ print $1, $2, $6 }')" \
    "$(dpkg-deb --contents "$amd64" | awk '{ print $1, $2, $6 }')" "the arm64 package's files, modes and owners"
dpkg-deb --extract "$arm64" "$WORK/arm64"
mkdir -p "$WORK/libc6/lib"
dpkg --listfiles libc6-arm64-cross | grep '/lib/[^/]*\.so' | xargs -I{} ln -s {} "$WORK/libc6/lib/"
expect_eq "$(qemu-aarch64 -L "$WORK/libc6" "$WORK/arm64/usr/bin/quadrelo" --version 2>&1)" "quadrelo $version" \
    "the arm64 program's --version under QEMU"
finish
