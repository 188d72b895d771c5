#!/usr/bin/env bash
# The Debian packages each make target needs, in one table, and what to do
# when some are missing: install them as root, or through sudo where it asks
# for no password; otherwise, or with QUADRELO_NO_INSTALL=1, print the one
# apt-get line to run. Without a required package nothing can build, so this
# stops there (status 1); without an optional one only the tests that use it
# are skipped, and the make target goes on.
#
# Usage: packages.sh [TARGET...]   the packages of these make targets (test
#                                  when none is named); "ci" adds what only
#                                  the CI run wants
#        packages.sh --list        the table
set -uo pipefail

# One row a package: its name, how to tell it is here (a program on PATH, or
# a file pattern), and the make targets that need it, "?" marking a target
# for which it is optional. A comment says what the rows under it are for.
TABLE=$(cat <<'END'
# Every build: the compiler, CMake and make.
cmake                        program cmake                     all
make                         program make                      all
g++                          program g++                       all
# The unit and session tests.
libgtest-dev                 file /usr/include/gtest/gtest.h   test test-release test-clang
libgmock-dev                 file /usr/include/gmock/gmock.h   test test-release test-clang
# The end-to-end tests in a real terminal; GNU screen for a terminal that
# erases with its own background.
tmux                         program tmux                      test test-windows
screen                       program screen                    test?
# The keyboard protocol in a real kitty under a virtual X server, keys sent
# as raw keycodes; the virtual display also holds the Windows console window
# of the key-records test, and WebKitGTK's browser for the page's tests.
kitty                        program kitty                     test?
xvfb                         program Xvfb                      test? test-windows? test-web? bench-web?
xdotool                      program xdotool                   test?
# kitty loads fontconfig and a monospace font when it starts, though its
# package does not ask for them.
libfontconfig1               file /usr/lib/*/libfontconfig.so.1  test?
fonts-dejavu-core            file /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf  test?
# clang, and libFuzzer with the sanitizer runtimes.
clang                        program clang++                   test-clang fuzz
libclang-rt-dev              file /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a  fuzz
# The benchmarks, and the peers they compare with: ncurses for bytes on the
# wire, fmt and fast_float for reading and writing reals.
libbenchmark-dev             file /usr/include/benchmark/benchmark.h  bench
libncurses-dev               file /usr/include/ncursesw/curses.h  bench?
libfmt-dev                   file /usr/include/fmt/format.h    bench?
libfast-float-dev            file /usr/include/fast_float/fast_float.h  bench?
# The aarch64 cross build, user-mode QEMU to run it, and GoogleTest's
# sources, which the cross builds compile for themselves.
g++-aarch64-linux-gnu        program aarch64-linux-gnu-g++     test-aarch64 test-dist
qemu-user                    program qemu-aarch64              test-aarch64 test-dist
googletest                   file /usr/src/googletest/CMakeLists.txt  test-aarch64 test-windows test-web
# The Windows cross build and Wine to run it.
g++-mingw-w64-x86-64-posix   program x86_64-w64-mingw32-g++-posix  test-windows test-dist
wine                         program wine                      test-windows test-dist
wine64                       file /usr/lib/wine/wine64         test-windows test-dist
# The page: em++ builds it; its end-to-end tests and benchmarks run in
# Chromium, Firefox ESR and WebKitGTK (whose MiniBrowser needs a virtual
# display), driven from npm packages that the lock file in tests/e2e/web
# pins; ImageMagick compares the pictures of the check that nothing paints
# over the text. Each engine missing skips its own tests.
emscripten                   program em++                      web test-web bench-web test-dist? screenshots?
npm                          program npm                       test-web? bench-web screenshots?
chromium                     file /usr/bin/chromium            test-web? bench-web? screenshots?
firefox-esr                  program firefox-esr               test-web? bench-web?
webkit2gtk-driver            program WebKitWebDriver           test-web? bench-web?
imagemagick                  program compare                   test-web?
# The releases: Debian's package tools and lintian, man for the manual
# page, zip and unzip for Windows.
dpkg-dev                     program dpkg-shlibdeps            test-dist
lintian                      program lintian                   test-dist
man-db                       program man                       test-dist
zip                          program zip                       test-dist
unzip                        program unzip                     test-dist
# Objects shared between the several builds of one CI run.
ccache                       program ccache                    ci?
END
)

# The targets CI runs, whose packages "ci" takes together.
CI_TARGETS='test test-clang test-aarch64 test-release test-windows test-web test-dist differential fuzz'

here() {
    case $1 in
        program) type -P "$2" >/dev/null ;;
        file) compgen -G "$2" >/dev/null ;;
    esac
}

# Prints "required" or "optional" where the package's TARGETS (one string)
# name TARGET.
need_of() {
    local target=$1 entry entries
    read -ra entries <<<"$2"
    for entry in "${entries[@]}"; do
        case $entry in
            all | "$target") echo required; return ;;
            "$target?") echo optional; return ;;
        esac
    done
}

list_table() {
    local name probe what targets
    printf '%-28s %s\n' package "make targets (? optional: their tests skip without it)"
    while read -r name probe what targets; do
        case $name in
            "#") printf '%s %s %s %s\n' "$name" "$probe" "$what" "$targets" ;;
            ?*) printf '%-28s %s\n' "$name" "$targets" ;;
        esac
    done <<<"$TABLE"
}

[ "${1-}" = --list ] && { list_table; exit 0; }
targets=""
for target in "${@:-test}"; do
    [ "$target" = ci ] && targets+=" $CI_TARGETS"
    targets+=" $target"
done
targets=${targets# }

required=() optional=()
while read -r name probe what rest; do
    [[ -n $name && $name != "#" ]] || continue
    need=""
    for target in $targets; do
        case $(need_of "$target" "$rest") in
            required) need=required; break ;;
            optional) need=optional ;;
        esac
    done
    [ -n "$need" ] && ! here "$probe" "$what" || continue
    if [ "$need" = required ]; then required+=("$name"); else optional+=("$name"); fi
done <<<"$TABLE"

missing=("${required[@]}" "${optional[@]}")
[ ${#missing[@]} -eq 0 ] && exit 0
echo "packages: missing for make ${targets}: ${required[*]:+required: ${required[*]}}${required[*]:+${optional[*]:+; }}${optional[*]:+optional, skipped where missing: ${optional[*]}}"

apt=()
if [ "${QUADRELO_NO_INSTALL-}" != 1 ] && type -P apt-get >/dev/null; then
    if [ "$(id -u)" = 0 ]; then
        apt=(apt-get)
    elif type -P sudo >/dev/null && sudo -n true 2>/dev/null; then
        apt=(sudo -n apt-get)
    fi
fi

if [ ${#apt[@]} -eq 0 ]; then
    echo "packages: to install them: sudo apt-get install ${missing[*]}"
    [ ${#required[@]} -eq 0 ]
    exit
fi

# Another apt-get at work (an upgrade in the background) is waited for.
apt+=(-o DPkg::Lock::Timeout=600)
install() { DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y -qq -o Dpkg::Use-Pty=0 "$@"; }
"${apt[@]}" update -qq || echo "packages: apt-get update failed; installing from the lists there are"
if [ ${#required[@]} -gt 0 ] && ! install "${required[@]}"; then
    echo "packages: could not install ${required[*]}; nothing can be built without them"
    exit 1
fi
# Each optional package on its own, so one that cannot be had costs only its
# own tests.
for name in "${optional[@]}"; do
    install "$name" || echo "packages: could not install $name; its tests will be skipped"
done
exit 0
