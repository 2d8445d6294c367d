#!/usr/bin/env bash
# Each library exports exactly its export table, and nothing else.
source "$(dirname "$0")/lib.sh"
check() {
    local lib=$1 expected=$2 actual
    [ -f "$BUILD/lib/lib$lib.so" ] || fail "no lib$lib.so in $BUILD/lib"
    actual=$(nm -D --defined-only "$BUILD/lib/lib$lib.so" | awk '{print $3}' | sort | tr '\n' ' ')
    [ "$actual" = "$expected" ] || fail "$lib exports '$actual', expected '$expected'"
}
check wren16 "RXKILLPROCESS RXQUERYFILESYSTEM RXSETFH RXTASKLIST RXWILDCARD "
check wren32 "RXADDFH RXKILLPROCESS RXQUERYFILESYSTEM RXSETFH RXTASKLIST RXWILDCARD WRENTEST "
check heron16 "REXXDUMP "
check wrenload "WRENDROPFUNCS WRENERRORTEXT WRENLOADFUNCS "
readelf -p .wren.description "$BUILD/lib/libwren16.so" | grep -q 'wren16.DLL' \
    || fail "wren16 lacks its description"
exit 0
