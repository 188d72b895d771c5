#!/usr/bin/env bash
# deb.sh BUILD DIST: the Debian package of a Linux release build, written as
# DIST/quadrelo_VERSION-REVISION_ARCH.deb: the program in /usr/bin, its
# manual page in /usr/share/man/man1, and the README, the copyright and the
# changelog in /usr/share/doc/quadrelo, all owned by root.
set -euo pipefail
cd "$(dirname "$0")/.."
source packaging/common.sh
build=$1 dist=$2
read_build "$build"

# The package's own revision of the program's version: a new package of the
# same program raises it.
revision=1
version=$QUADRELO_VERSION-$revision
arch=$(dpkg-architecture -t "$QUADRELO_TARGET" -qDEB_HOST_ARCH)
maintainer=$(sed -n 's/^Maintainer: //p' packaging/debian/control.in)
root=$build/deb
doc=$root/usr/share/doc/quadrelo

rm -rf "$root"
mkdir -p "$root/DEBIAN" "$doc"
cp -R "$build/stage/usr" "$root/"
# Documents compressed as Debian's own packages have them: the manual page
# and the changelog always, other documents over 4 kB. -n leaves the name
# and time out of the gzip header.
gzip -9n "$root/usr/share/man/man1/quadrelo.1"
gzip -9n <README.md >"$doc/README.md.gz"
fill packaging/debian/changelog.in VERSION="$version" MAINTAINER="$maintainer" \
    DATE="$(date -R -d "@$SOURCE_DATE_EPOCH")" | gzip -9n >"$doc/changelog.Debian.gz"
# The copyright in Debian's machine-readable form: the holder and the
# licence's text as LICENSE has them.
{
    fill packaging/debian/copyright.in \
        COPYRIGHT="$(sed -n 's/^Copyright (c) //p' LICENSE)" MAINTAINER="$maintainer"
    sed -n '/^Permission/,$p' LICENSE | sed 's/^$/./; s/^/ /'
} >"$doc/copyright"

# The C library is the only shared library the program may link (the C++
# runtime is linked in); the lowest release of it the package takes is the
# one that brought the newest symbol version the program uses.
program=$root/usr/bin/quadrelo
others=$("$QUADRELO_OBJDUMP" -p "$program" | awk '$1 == "NEEDED" { print $2 }' | grep -v -x -E 'libc\.so\.6|libm\.so\.6|ld-linux-[a-z0-9-]+\.so\.[0-9]+' || true)
if [ -n "$others" ]; then
    echo "deb.sh: $program links $others, which the C library does not hold" >&2
    exit 1
fi
libc=$("$QUADRELO_OBJDUMP" -T "$program" | grep -o 'GLIBC_[0-9.]*' | sed 's/GLIBC_//' | sort -u -V | tail -1)

settle "$root"
(cd "$root" && find usr -type f | sort | xargs md5sum) >"$root/DEBIAN/md5sums"
# Installed-Size as dpkg-gencontrol counts it: each file's size in KiB
# rounded up, and one for every other entry.
size=$(find "$root/usr" \( -type f -printf '%s\n' \) -o -printf '1\n' | awk '{ kib += int(($1 + 1023) / 1024) } END { print kib }')
fill packaging/debian/control.in VERSION="$version" ARCH="$arch" SIZE="$size" \
    DEPENDS="libc6 (>= $libc)" >"$root/DEBIAN/control"
settle "$root/DEBIAN"
dpkg-deb --root-owner-group --build "$root" "$dist/quadrelo_${version}_$arch.deb" >/dev/null
