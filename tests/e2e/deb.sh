#!/usr/bin/env bash
# The Debian package: its control data and contents, its debug symbols,
# its binaries built with Debian's hardening flags, and its programs and
# libraries at work, unpacked into a temporary directory (never installed
# system-wide); under CI (CI=true), the same bytes from a second build;
# with LINTIAN=yes, Debian's checker finds no error, warning or pedantic
# remark in the binary packages and the source package. With
# WREN_DEB_OUT=DIR the packages, once checked, are left in DIR (the
# release check installs that one, so that a root builds it only once).
source "$(dirname "$0")/lib.sh"
top=$(cd "$SRC/../.." && pwd)
# Two builds of the package with the root's own compiler: under qemu-user
# they take many times the test's time limit.
probe_emulation
if [ -n "$emulated_title" ]; then
    echo "skipped: the package build's compiler runs emulated here (qemu-user), too slow for the test's time limit"
    exit 77
fi
# dpkg-buildpackage builds the product in a directory of its own; it
# shares the machine with the other tests.
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-4}
# make_deb SOURCE OUTDIR: the package from that source tree. Its build
# directory lies under $work, so that a path of it left in the package is
# found below.
make_deb() {
    mkdir -p "$work/tmp" "$work/$2"
    TMPDIR=$work/tmp "$1/packaging/make-deb.sh" "$work/$2" 2>"$work/make-deb.log" ||
        fail "make-deb.sh failed: $(tail -n 20 "$work/make-deb.log")"
}
deb=$(make_deb "$top" first) || exit 1
[ -f "$deb" ] || fail "no package"
arch=$(gcc -print-multiarch)
dpkg-deb -I "$deb" >"$work/info"
grep -q '^ Package: wren-rexx$' "$work/info" || fail "package name"
# Regina's library under the name this release gives it, as its -dev
# package depends on it.
regina=$(dpkg-query -W -f='${Depends}' libregina3-dev | grep -o 'libregina[^ ,]*' | head -n 1)
grep -qE "^ Depends: $regina \\| oorexx, " "$work/info" || fail "no dependency on $regina or oorexx"
grep -qE '^ Depends: .*(libstdc\+\+|libgcc-s)' "$work/info" && fail "a dependency on the C++ runtime"
# libregina3 is the library only: the program that runs macros comes
# with regina-rexx.
grep -q '^ Recommends: regina-rexx$' "$work/info" || fail "regina-rexx not recommended"
grep -q '^ Description: OS/2 REXX utility functions' "$work/info" || fail "description"
grep -qE ' triggers *$' "$work/info" || fail "no ldconfig trigger"
grep -qE ' (postinst|postrm) *$' "$work/info" && fail "maintainer scripts in the package"
dpkg-deb -c "$deb" >"$work/contents"
for f in "./usr/lib/$arch/libwren16.so" "./usr/lib/$arch/libwren32.so" "./usr/lib/$arch/libheron16.so" \
         "./usr/lib/$arch/libwrenload.so" ./usr/bin/pilot16 ./usr/bin/sparrow \
         ./usr/share/man/man3/wren.3.gz ./usr/share/man/man3/wrenload.3.gz \
         ./usr/share/man/man3/RXTASKLIST.3.gz ./usr/share/man/man1/pilot16.1.gz \
         ./usr/share/doc/wren-rexx/copyright ./usr/share/doc/wren-rexx/changelog.gz \
         ./usr/share/doc/wren-rexx/README.Debian ./usr/share/doc/wren-rexx/docs/PORTING.md \
         ./usr/share/doc/wren-rexx/docs/FUNCTIONS.md \
         ./usr/share/doc/wren-rexx/examples/demo.rexx; do
    grep -q " $f\( \|$\)" "$work/contents" || fail "not in the package: $f"
done
dpkg-deb -x "$deb" "$work/root"
# The debug data of every binary, found by its build id.
dbgsym=${deb%/*}/wren-rexx-dbgsym_${deb##*/wren-rexx_}
[ -f "$dbgsym" ] || fail "no -dbgsym package beside the package"
dpkg-deb -x "$dbgsym" "$work/dbgsym"
for file in "$work/root/usr/lib/$arch"/lib[a-z]*.so "$work/root/usr/bin"/*; do
    id=$(readelf -n "$file" | sed -n 's/^ *Build ID: *//p')
    [ -f "$work/dbgsym/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug" ] ||
        fail "${file#"$work/root"}: no debug data for build id '$id'"
done

# A page with a table names its preprocessor on its first line ('\" t):
# man runs tbl only then, and lintian's check of the pages fails without.
for page in "$work/root/usr/share/man"/man*/*.gz; do
    [ -L "$page" ] || ! zcat "$page" | grep -q '^\.TS' ||
        [ "$(zcat "$page" | sed -n 1p)" = "'\\\" t" ] || fail "${page#"$work/root"}: a table but no '\\\" t line"
done

# Every file carries the changelog's date; no file names a file of the
# source tree or the build directory (the README may name a checkout's
# place, as in its examples, which may be this one).
date=$(TZ=UTC date -d "@$(dpkg-parsechangelog -l "$top/debian/changelog" -S Timestamp)" '+%Y-%m-%d %H:%M')
TZ=UTC dpkg-deb -c "$deb" | grep -vF " $date ./" && fail "files not dated $date, the changelog's"
grep -rlF -e "$top/" -e "$work" "$work/root" "$work/dbgsym" && fail "build paths in the packages"
# Reproducible: a second build, from a copy of the source tree elsewhere
# and with another umask, time zone and locale, gives the same bytes.
# It takes as long as the first, so it runs where time is set aside for it.
if [ "${CI:-}" = true ]; then
    mkdir "$work/source"
    tar -C "$top" --exclude='./build*' --exclude=./.git -cf - . | tar -C "$work/source" -xf - ||
        fail "cannot copy the source tree"
    again=$(umask 077 && TZ=Pacific/Kiritimati LC_ALL=C.UTF-8 make_deb "$work/source" again) || exit 1
    cmp "$deb" "$again" || fail "two builds give different packages"
    cmp "$dbgsym" "${again%/*}/wren-rexx-dbgsym_${again##*/wren-rexx_}" || fail "two builds give different -dbgsym packages"
fi

# Hardened as dpkg-buildflags asks (hardening=+all): full RELRO (RELRO and
# immediate binding), position-independent programs, the stack protector
# and _FORTIFY_SOURCE, which show as libc's __stack_chk_fail and *_chk
# entries; and still the C library alone.
for file in "$work/root/usr/lib/$arch"/lib[a-z]*.so "$work/root/usr/bin"/*; do
    name=${file#"$work/root"}
    readelf -lW "$file" | grep -q GNU_RELRO || fail "$name: no RELRO"
    readelf -d "$file" | grep -qE '\(FLAGS\).*BIND_NOW' || fail "$name: no immediate binding"
    nm -D --undefined-only "$file" >"$work/undefined"
    grep -q ' __stack_chk_fail@' "$work/undefined" || fail "$name: no stack protector"
    grep -qE ' __[a-z]+_chk@' "$work/undefined" || fail "$name: no _FORTIFY_SOURCE"
done
for file in "$work/root/usr/bin"/*; do
    readelf -d "$file" | grep -qE '\(FLAGS_1\).* PIE' || fail "${file#"$work/root"}: not position-independent"
done
LIBDIR="$work/root/usr/lib/$arch" BINDIR="$work/root/usr/bin" bash "$(dirname "$0")/runtime.sh" ||
    fail "the packaged binaries need more than the C library"
for interpreter in regina ${OOREXX:+oorexx}; do
    LIBDIR="$work/root/usr/lib/$arch" RUNNER=$interpreter bash "$(dirname "$0")/module_names.sh" ||
        fail "upper-case module names in the package under $interpreter"
done
# What README.Debian and the examples' headers tell a user to run names
# the installed files.
doc=$work/root/usr/share/doc/wren-rexx
for want in 'regina ./m.rexx' '/usr/bin/rexx' 'no -L' "/usr/lib/$arch"; do
    grep -qF -- "$want" "$doc/README.Debian" || fail "README.Debian does not say '$want'"
done
# It and the pages name the files by their installed paths, never by the
# source tree's; the README's links and the documents' lead somewhere.
for page in "$doc/README.Debian" "$work/root/usr/share/man"/man*/*.gz; do
    [ -L "$page" ] && continue
    for path in $(zcat -f "$page" | sed 's/\\-/-/g' | grep -o '/usr/share/doc/wren-rexx/[A-Za-z_./]*[a-z]'); do
        [ -e "$work/root$path" ] || fail "${page#"$work/root"} names $path, which the package lacks"
    done
done
dead=$(dead_links "$doc"/README.md "$doc"/docs/*.md) && fail "packaged documents link to what is not packaged: $dead"
grep -E '(^|[^/a-z])(docs|examples|build)/' "$doc/README.Debian" &&
    fail "README.Debian names a file of the source tree"
grep -l 'build/' "$doc"/examples/*.rexx && fail "a packaged example names the build tree"
grep -q '^     pilot16 demo.rexx -L' "$doc/examples/demo.rexx" || fail "demo.rexx: $(head -6 "$doc/examples/demo.rexx")"
examples_against "$work/root/usr/lib/$arch" "$work/root/usr/bin/pilot16" "$doc/examples" ||
    fail "examples against the unpacked package"
"$work/root/usr/bin/sparrow" >/dev/null || fail "unpacked sparrow"
if [ "${LINTIAN:-}" = yes ]; then
    # The source package as dpkg-buildpackage -S makes it, from a copy:
    # it writes beside the tree it is run in.
    mkdir -p "$work/src/wren-rexx"
    tar -C "$top" --exclude='./build*' --exclude=./.git -cf - . | tar -C "$work/src/wren-rexx" -xf - ||
        fail "cannot copy the source tree"
    (cd "$work/src/wren-rexx" && dpkg-buildpackage -us -uc -S) >"$work/source.log" 2>&1 ||
        fail "dpkg-buildpackage -S: $(tail -n 20 "$work/source.log")"
    lintian --pedantic --fail-on error,warning,pedantic "$deb" "$dbgsym" "$work/src"/wren-rexx_*.dsc \
        >"$work/lintian" 2>&1 || fail "lintian: $(grep -v 'root privileges' "$work/lintian")"
fi
if [ -n "${WREN_DEB_OUT:-}" ]; then
    mkdir -p "$WREN_DEB_OUT" && cp "$deb" "$dbgsym" "$WREN_DEB_OUT/" || fail "cannot leave the packages in $WREN_DEB_OUT"
fi
exit 0
