#!/usr/bin/env bash
# tarball.sh BUILD DIST: a Linux release build for systems without Debian's
# packages, written as DIST/quadrelo-VERSION-linux-PROCESSOR.tar.gz: one
# folder of that name holding the program, its manual page, the README and
# the LICENSE, owned by root, in the order of their names.
set -euo pipefail
cd "$(dirname "$0")/.."
source packaging/common.sh
build=$1 dist=$2
read_build "$build"

name=quadrelo-$QUADRELO_VERSION-linux-${QUADRELO_TARGET%%-*}
folder=$build/tarball/$name
rm -rf "$build/tarball"
mkdir -p "$folder"
cp "$build/stage/usr/bin/quadrelo" "$build/stage/usr/share/man/man1/quadrelo.1" README.md LICENSE "$folder/"
settle "$build/tarball"
tar --create --format=gnu --sort=name --owner=0 --group=0 --numeric-owner --mtime="@$SOURCE_DATE_EPOCH" \
    --directory="$build/tarball" "$name" | gzip -9n >"$dist/$name.tar.gz"
