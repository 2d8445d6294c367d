#!/usr/bin/env bash
# cmake --install into a temporary prefix: the files land where they
# should, the installed libraries, programs and examples work with
# LD_LIBRARY_PATH naming only that prefix, and the README's commands
# remove them all again.
source "$(dirname "$0")/lib.sh"
prefix="$work/prefix"
# Directories that are there before the install, one empty, one not: the
# removal leaves them.
mkdir -p "$prefix/share/man/man1" "$prefix/share/mine"
: >"$prefix/share/mine/kept"
install_into "$prefix" || fail "cmake --install failed"
# A second install over the first creates nothing, and forgets nothing.
install_into "$prefix" || fail "cmake --install, again, failed"
arch=$(gcc -print-multiarch)
for f in "lib/$arch/libwren16.so" "lib/$arch/libwren32.so" "lib/$arch/libheron16.so" \
         "lib/$arch/libwrenload.so" bin/pilot16 bin/sparrow share/man/man1/sparrow.1 \
         share/man/man1/pilot16.1 share/man/man3/wren.3 share/man/man3/heron16.3 \
         share/man/man3/wrenload.3 share/man/man3/RXTASKLIST.3 \
         share/doc/wren-rexx/README.md share/doc/wren-rexx/docs/PORTING.md \
         share/doc/wren-rexx/docs/FUNCTIONS.md \
         share/doc/wren-rexx/examples/demo.rexx; do
    [ -e "$prefix/$f" ] || fail "not installed: $f"
done
# The documents' links to each other lead somewhere where they are installed.
doc="$prefix/share/doc/wren-rexx"
dead=$(dead_links "$doc"/README.md "$doc"/docs/*.md) && fail "installed documents link to what is not installed: $dead"
for lib in "${modules[@]}"; do
    readelf -d "$prefix/lib/$arch/lib$lib.so" | grep -q "SONAME.*\[lib$lib.so\]" ||
        fail "lib$lib.so: the SONAME is not the module name"
done
ls "$prefix/lib/$arch" | grep -q '\.so\.' && fail "version links installed beside the modules"
readelf -d "$prefix/bin/pilot16" | grep -qE 'R(UN)?PATH' && fail "pilot16 keeps a build RPATH"
# The upper-case module names, as links, under each interpreter.
for interpreter in regina ${OOREXX:+oorexx}; do
    LIBDIR="$prefix/lib/$arch" RUNNER=$interpreter bash "$(dirname "$0")/module_names.sh" ||
        fail "upper-case module names of the installed libraries under $interpreter"
done
examples="$prefix/share/doc/wren-rexx/examples"
examples_against "$prefix/lib/$arch" "$prefix/bin/pilot16" "$examples" ||
    fail "examples against the installed files"
# The installed examples' headers name the installed files, and the
# header's command runs the demo where it says.
grep -l 'build/' "$examples"/*.rexx && fail "an installed example names the build tree"
grep -q "regina $examples/drives.rexx" "$examples/drives.rexx" || fail "drives.rexx: $(head -4 "$examples/drives.rexx")"
grep -q "so run it in $examples:" "$examples/demo.rexx" || fail "demo.rexx: $(head -6 "$examples/demo.rexx")"
command=$(grep -m1 " $prefix/bin/pilot16 demo.rexx " "$examples/demo.rexx") || fail "demo.rexx: no pilot16 command"
( cd "$examples" && close_stray_fds && eval "$command" ) >"$work/demo.out" 2>&1 || fail "$command: exit $?"
grep -q '^REXXDUMP complete, total variables = 3$' "$work/demo.out" || fail "$command: $(cat "$work/demo.out")"
"$prefix/bin/sparrow" >/dev/null || fail "installed sparrow"

# The README's two removal commands (its docs test runs them as written,
# for /usr), here for this prefix and this install's list, leave no file,
# no link and no directory of the suite's behind, and the user's own.
top=$(cd "$SRC/../.." && pwd)
removal=$(sed -n '/^```sh/,/^```$/{/^xargs .*install_\(manifest\|dirs\)\.txt$/p}' "$top/README.md")
[ "$(grep -c . <<<"$removal")" = 2 ] || fail "the README's removal commands: $removal"
removal=${removal//build\/install_manifest.txt/$install_manifest}
removal=${removal//build\/install_dirs.txt/$BUILD/install_dirs.txt}
( eval "$removal" ) >"$work/removal" 2>&1 || fail "$removal: $(cat "$work/removal")"
# Of the prefix, only what was there before the install stays: the
# directory of a user's own, empty or not.
left=$(cd "$work" && find prefix | sort | tr '\n' ' ')
[ "$left" = "prefix prefix/share prefix/share/man prefix/share/man/man1 prefix/share/mine prefix/share/mine/kept " ] ||
    fail "left after the README's removal: $left"

# After the install the loader must find the libraries: as root in a
# system prefix the install runs ldconfig, else one line says what to do.
cmake --install "$BUILD" --prefix "$prefix" --component Unspecified >"$work/install.out" ||
    fail "cmake --install, once more, failed"
grep -qx -- "-- The loader does not search $prefix/lib/$arch: run macros with LD_LIBRARY_PATH=$prefix/lib/$arch" \
    "$work/install.out" || fail "install into $prefix: $(tail -n 3 "$work/install.out")"
printf '#!/bin/sh\necho "ldconfig $*" >>"%s"\n' "$work/ldconfig.calls" >"$work/ldconfig"
chmod +x "$work/ldconfig"
while IFS='|' read -r libdir uid calls said; do
    rm -f "$work/ldconfig.calls"
    out=$(cmake -DCMAKE_INSTALL_PREFIX=/usr/local -DWREN_LIBDIR="$libdir" -DWREN_UID="$uid" \
              -DWREN_LDCONFIG="$work/ldconfig" -P "$top/packaging/install-ldconfig.cmake" 2>&1)
    [ "$(cat "$work/ldconfig.calls" 2>/dev/null | wc -l)" = "$calls" ] || fail "$libdir as $uid: ldconfig not run $calls times"
    [ "$out" = "-- $said" ] || fail "$libdir as $uid: $out"
done <<EOT
lib/$arch|0|1|Ran ldconfig: the loader finds the libraries in /usr/local/lib/$arch
/usr/lib/$arch|0|1|Ran ldconfig: the loader finds the libraries in /usr/lib/$arch
lib/$arch|1000|0|Run 'sudo ldconfig' so that the loader finds the libraries in /usr/local/lib/$arch
/opt/wren/lib|0|0|The loader does not search /opt/wren/lib: run macros with LD_LIBRARY_PATH=/opt/wren/lib
EOT

# Configured without the tests (no GoogleTest needed) and with a library
# directory of the user's: both hold.
cmake -S "$top" -B "$work/plain" -DBUILD_TESTING=OFF -DCMAKE_INSTALL_LIBDIR=lib64 >"$work/plain.log" 2>&1 ||
    fail "configure without tests: $(tail -n 5 "$work/plain.log")"
grep -q '^CMAKE_INSTALL_LIBDIR:PATH=lib64$' "$work/plain/CMakeCache.txt" || fail "CMAKE_INSTALL_LIBDIR=lib64 was not kept"
[ -e "$work/plain/tests" ] && fail "tests configured with BUILD_TESTING=OFF"
exit 0
