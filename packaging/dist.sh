#!/usr/bin/env bash
# make dist: the releases, written into DIST (dist/ by default):
#   quadrelo_VERSION-REVISION_amd64.deb, ..._arm64.deb    packaging/deb.sh
#   quadrelo-VERSION-linux-x86_64.tar.gz, ...-aarch64...  packaging/tarball.sh
#   quadrelo-VERSION-windows-x86_64.zip                   packaging/windows_zip.sh
#   quadrelo-VERSION.html, the browser page, where `make web` can build it
#                                                         (in WEB_BUILD)
#   SHA256SUMS
# from one Release build of the program alone for each platform, in
# build-dist-* (CMakePresets.json's dist-* presets). VERSION is the
# project's, from CMakeLists.txt. Two runs from one commit give the same
# bytes, wherever the checkout and whenever the run.
set -euo pipefail
cd "$(dirname "$0")/.."
source packaging/common.sh
dist=${1:-dist}

# release_build NAME [CMAKE_OPTIONS...]: the program built as the releases
# ship it, in build-dist-NAME, and installed into its stage/ as under /usr,
# stripped as Debian strips its own: no symbols, no compiler's notes.
release_build() {
    local build=build-dist-$1
    cmake --preset "dist-$1" -B "$build" >/dev/null
    cmake --build "$build" -j"${JOBS:-2}" --target quadrelo
    rm -rf "$build/stage"
    DESTDIR="$PWD/$build/stage" cmake --install "$build" --prefix /usr >/dev/null
    (read_build "$build" && "$QUADRELO_STRIP" --remove-section=.comment --remove-section=.note "$build"/stage/usr/bin/*)
}
release_build x86_64
release_build aarch64
release_build windows

rm -rf "$dist"
mkdir -p "$dist"
for build in build-dist-x86_64 build-dist-aarch64; do
    packaging/deb.sh "$build" "$dist"
    packaging/tarball.sh "$build" "$dist"
done
packaging/windows_zip.sh build-dist-windows "$dist" build-dist-x86_64/quadrelo

# The browser page, one file that needs nothing else, carries the licence as
# a comment before its document, where HTML allows one.
web=${WEB_BUILD:-build-web}
if command -v em++ >/dev/null; then
    "${MAKE:-make}" web WEB_BUILD="$web"
    read_build "$web"
    { printf '<!--\n'; cat LICENSE; printf -- '-->\n'; cat "$web/$QUADRELO_PROGRAM"; } \
        >"$dist/quadrelo-$QUADRELO_VERSION.html"
else
    echo "dist: no browser page: it needs em++"
fi

(cd "$dist" && sha256sum -- quadrelo* >SHA256SUMS)
ls -l "$dist"
