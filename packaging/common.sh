# What the release scripts share: the settings that make their files the
# same from any checkout of one commit at any time, and what they read of a
# release build (build-dist-*). Sourced from the top of the tree.

# Every time written is the last commit's, unless SOURCE_DATE_EPOCH names
# another (a tree without its history has to).
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
export SOURCE_DATE_EPOCH
# zip writes local times; sort and globs follow the locale.
export TZ=UTC LC_ALL=C
umask 022

# read_build BUILD: what the build in BUILD wrote for these scripts
# (packaging/build_facts.sh.in): QUADRELO_VERSION, the project's version;
# QUADRELO_TARGET, the platform it is for as its compiler names it
# (x86_64-linux-gnu, aarch64-linux-gnu, x86_64-w64-mingw32);
# QUADRELO_STRIP and QUADRELO_OBJDUMP, that platform's tools; and
# QUADRELO_PROGRAM, the program's file in BUILD.
read_build() {
    [ -f "$1/build_facts.sh" ] || { echo "$1 holds no build_facts.sh: configure it with CMake first" >&2; return 1; }
    source "$1/build_facts.sh"
}

# fill TEMPLATE NAME=VALUE...: the template with every @NAME@ replaced.
fill() {
    local text pair
    text=$(<"$1")
    shift
    for pair in "$@"; do text=${text//"@${pair%%=*}@"/"${pair#*=}"}; done
    printf '%s\n' "$text"
}

# settle DIR: what is packed from DIR gets modes that do not depend on the
# umask of the checkout (folders and programs 755, the rest 644) and the
# commit's time.
settle() {
    chmod -R u=rwX,go=rX "$1"
    find "$1" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
}
