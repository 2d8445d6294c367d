#!/usr/bin/env bash
# cmake --install into a temporary prefix: the files land where they
# should, and the installed libraries, programs and examples work with
# LD_LIBRARY_PATH naming only that prefix.
source "$(dirname "$0")/lib.sh"
prefix="$work/prefix"
cmake --install "$BUILD" --prefix "$prefix" >/dev/null || fail "cmake --install failed"
arch=$(gcc -print-multiarch)
for f in "lib/$arch/libwren16.so" "lib/$arch/libwren32.so" "lib/$arch/libheron16.so" \
         bin/pilot16 bin/sparrow share/man/man1/sparrow.1 \
         share/man/man1/pilot16.1 share/man/man3/wren.3 share/man/man3/heron16.3 \
         share/doc/wren-rexx/README.md share/doc/wren-rexx/examples/demo.rexx; do
    [ -e "$prefix/$f" ] || fail "not installed: $f"
done
for lib in wren16 wren32 heron16; do
    readelf -d "$prefix/lib/$arch/lib$lib.so" | grep -q "SONAME.*\[lib$lib.so\]" ||
        fail "lib$lib.so: the SONAME is not the module name"
done
ls "$prefix/lib/$arch" | grep -q '\.so\.' && fail "version links installed beside the modules"
readelf -d "$prefix/bin/pilot16" | grep -qE 'R(UN)?PATH' && fail "pilot16 keeps a build RPATH"
LIBDIR="$prefix/lib/$arch" PILOT="$prefix/bin/pilot16" EXAMPLES="$prefix/share/doc/wren-rexx/examples" \
    bash "$(dirname "$0")/examples.sh" || fail "examples against the installed files"
"$prefix/bin/sparrow" >/dev/null || fail "installed sparrow"

# Configured without the tests (no GoogleTest needed) and with a library
# directory of the user's: both hold.
top=$(cd "$SRC/../.." && pwd)
cmake -S "$top" -B "$work/plain" -DBUILD_TESTING=OFF -DCMAKE_INSTALL_LIBDIR=lib64 >"$work/plain.log" 2>&1 ||
    fail "configure without tests: $(tail -n 5 "$work/plain.log")"
grep -q '^CMAKE_INSTALL_LIBDIR:PATH=lib64$' "$work/plain/CMakeCache.txt" || fail "CMAKE_INSTALL_LIBDIR=lib64 was not kept"
[ -e "$work/plain/tests" ] && fail "tests configured with BUILD_TESTING=OFF"
exit 0
