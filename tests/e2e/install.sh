#!/usr/bin/env bash
# cmake --install into a temporary prefix: the files land where they
# should, the installed libraries, programs and examples work with
# LD_LIBRARY_PATH naming only that prefix, and the README's commands
# remove them all again.
source "$(dirname "$0")/lib.sh"
prefix="$work/prefix"
install_into "$prefix" || fail "cmake --install failed"
arch=$(gcc -print-multiarch)
for f in "lib/$arch/libwren16.so" "lib/$arch/libwren32.so" "lib/$arch/libheron16.so" \
         "lib/$arch/libwrenload.so" bin/pilot16 bin/sparrow share/man/man1/sparrow.1 \
         share/man/man1/pilot16.1 share/man/man3/wren.3 share/man/man3/heron16.3 \
         share/man/man3/wrenload.3 share/man/man3/RXTASKLIST.3 \
         share/doc/wren-rexx/README.md share/doc/wren-rexx/PORTING.md \
         share/doc/wren-rexx/examples/demo.rexx; do
    [ -e "$prefix/$f" ] || fail "not installed: $f"
done
for lib in wren16 wren32 heron16 wrenload; do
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
status=0
LIBDIR="$prefix/lib/$arch" PILOT="$prefix/bin/pilot16" EXAMPLES="$examples" \
    bash "$(dirname "$0")/examples.sh" >"$work/examples.out" || status=$?
# 77: all checked but end_by_title, where an emulator shows in the titles.
[ "$status" = 0 ] || [ "$status" = 77 ] || fail "examples against the installed files"
examples_skipped=$([ "$status" = 77 ] && cat "$work/examples.out")
# The installed examples' headers name the installed files, and the
# header's command runs the demo where it says.
grep -l 'build/' "$examples"/*.rexx && fail "an installed example names the build tree"
grep -q "regina $examples/drives.rexx" "$examples/drives.rexx" || fail "drives.rexx: $(head -4 "$examples/drives.rexx")"
grep -q "so run it in $examples:" "$examples/demo.rexx" || fail "demo.rexx: $(head -6 "$examples/demo.rexx")"
command=$(grep -m1 " $prefix/bin/pilot16 demo.rexx " "$examples/demo.rexx") || fail "demo.rexx: no pilot16 command"
( cd "$examples" && close_stray_fds && eval "$command" ) >"$work/demo.out" 2>&1 || fail "$command: exit $?"
grep -q '^REXXDUMP complete, total variables = 3$' "$work/demo.out" || fail "$command: $(cat "$work/demo.out")"
"$prefix/bin/sparrow" >/dev/null || fail "installed sparrow"

# The README's two removal commands, as written there but for this prefix
# and this install's list, leave no file, no link and no directory of the
# suite's behind.
top=$(cd "$SRC/../.." && pwd)
removal=$(sed -n "/^    sudo xargs .*install_manifest/,/^$/{s/^    sudo //p}" "$top/README.md")
[ "$(grep -c . <<<"$removal")" = 2 ] || fail "the README's removal commands: $removal"
removal=${removal//build\/install_manifest.txt/$install_manifest}
removal=${removal//\/usr\//$prefix/}
( eval "$removal" ) >"$work/removal" 2>&1 || fail "$removal: $(cat "$work/removal")"
left=$(find "$prefix" ! -type d -o -name '*wren*' | head -n 5)
[ -z "$left" ] || fail "left after the README's removal: $left"

# Configured without the tests (no GoogleTest needed) and with a library
# directory of the user's: both hold.
cmake -S "$top" -B "$work/plain" -DBUILD_TESTING=OFF -DCMAKE_INSTALL_LIBDIR=lib64 >"$work/plain.log" 2>&1 ||
    fail "configure without tests: $(tail -n 5 "$work/plain.log")"
grep -q '^CMAKE_INSTALL_LIBDIR:PATH=lib64$' "$work/plain/CMakeCache.txt" || fail "CMAKE_INSTALL_LIBDIR=lib64 was not kept"
[ -e "$work/plain/tests" ] && fail "tests configured with BUILD_TESTING=OFF"
if [ -n "$examples_skipped" ]; then
    echo "$examples_skipped"
    exit 77
fi
exit 0
