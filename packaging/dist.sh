#!/usr/bin/env bash
# make dist: the releases, written into DIST (dist/ by default):
#   quadrelo_VERSION-REVISION_amd64.deb, ..._arm64.deb    packaging/deb.sh
#   quadrelo-VERSION-linux-x86_64.tar.gz, ...-aarch64...  packaging/tarball.sh
#   quadrelo-VERSION-windows-x86_64.zip                   packaging/windows_zip.sh
#   quadrelo-VERSION.html, the browser page, where `make web` can build it
#   SHA256SUMS
# from one Release build of the program alone for each platform, in
# build-dist-*. VERSION is the project's, from CMakeLists.txt. Two runs from
# one commit give the same bytes, wherever the checkout and whenever the run.
set -euo pipefail
cd "$(dirname "$0")/.."
source packaging/common.sh
dist=${1:-dist}

# release_build NAME [CMAKE_OPTIONS...]: the program built as the releases
# ship it, in build-dist-NAME, and installed into its stage/ as under /usr,
# stripped as Debian strips its own: no symbols, no compiler's notes.
release_build() {
    local build=build-dist-$1
    shift
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUADRELO_DIST=ON -DQUADRELO_TESTS=OFF -DQUADRELO_BENCH=OFF "$@" >/dev/null
    cmake --build "$build" -j"${JOBS:-2}" --target quadrelo
    rm -rf "$build/stage"
    DESTDIR="$PWD/$build/stage" cmake --install "$build" --prefix /usr >/dev/null
    "$(cache_value "$build" CMAKE_STRIP)" --remove-section=.comment --remove-section=.note "$build"/stage/usr/bin/*
}
release_build x86_64
release_build aarch64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
release_build windows -DCMAKE_TOOLCHAIN_FILE=cmake/x86_64-w64-mingw32.cmake

rm -rf "$dist"
mkdir -p "$dist"
for build in build-dist-x86_64 build-dist-aarch64; do
    packaging/deb.sh "$build" "$dist"
    packaging/tarball.sh "$build" "$dist"
done
packaging/windows_zip.sh build-dist-windows "$dist" build-dist-x86_64/quadrelo

# The browser page, one file that needs nothing else, carries the licence as
# a comment before its document, where HTML allows one.
version=$(cache_value build-dist-x86_64 CMAKE_PROJECT_VERSION)
if grep -q '^web:' Makefile && command -v em++ >/dev/null; then
    "${MAKE:-make}" web
    { printf '<!--\n'; cat LICENSE; printf -- '-->\n'; cat build-web/quadrelo.html; } >"$dist/quadrelo-$version.html"
else
    echo "dist: no browser page: it needs the Makefile's web target and em++"
fi

(cd "$dist" && sha256sum -- quadrelo* >SHA256SUMS)
ls -l "$dist"
