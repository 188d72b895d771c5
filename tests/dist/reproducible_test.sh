#!/usr/bin/env bash
# The releases are the same bytes whoever makes them from one commit: a
# second `make dist`, in a fresh clone of the commit elsewhere, later, under
# another umask, time zone and locale, writes the same files as the first;
# SHA256SUMS names and matches every other file; and no program holds the
# path of the tree it was built in.
source "$(dirname "$0")/lib.sh"

if [ -n "$(git -C "$TREE" status --porcelain --untracked-files=no)" ]; then
    fail "the tree has changes not committed, which a clone of its commit would not build; commit them first"
    finish
fi
(cd "$DIST" && sha256sum --check --quiet SHA256SUMS) || fail "SHA256SUMS does not match"
expect_eq "$(cut -d' ' -f3 "$DIST/SHA256SUMS")" "$(cd "$DIST" && ls | grep -v -x SHA256SUMS)" "the files SHA256SUMS names"

clone=$WORK/another/quadrelo
git clone --quiet --no-checkout "$TREE" "$clone"
git -C "$clone" checkout --quiet --detach "$(git -C "$TREE" rev-parse HEAD)"
(cd "$clone" && umask 077 && TZ=Pacific/Kiritimati LC_ALL=C.UTF-8 make --no-print-directory dist JOBS="${JOBS:-2}") \
    >"$WORK/dist.log" 2>&1 || fail "make dist in $clone: $(tail -20 "$WORK/dist.log")"
expect_eq "$(cd "$clone/dist" && ls)" "$(cd "$DIST" && ls)" "the files of the second run"
for file in "$DIST"/*; do
    cmp "$file" "$clone/dist/$(basename "$file")" || fail "$(basename "$file") differs between the two runs"
done

# The programs as the packages hold them; neither tree's path is in any.
dpkg-deb --fsys-tarfile "$(artifact 'quadrelo_*_amd64.deb')" | tar --extract --to-stdout ./usr/bin/quadrelo >"$WORK/amd64"
dpkg-deb --fsys-tarfile "$(artifact 'quadrelo_*_arm64.deb')" | tar --extract --to-stdout ./usr/bin/quadrelo >"$WORK/arm64"
unzip -p "$(artifact 'quadrelo-*-windows-x86_64.zip')" '*/quadrelo.exe' >"$WORK/windows"
for program in amd64 arm64 windows; do
    [ -s "$WORK/$program" ] || fail "no $program program in its package"
    for tree in "$TREE" "$clone"; do
        grep -q -a -F "$tree" "$WORK/$program" && fail "the $program program holds $tree"
    done
done
finish
