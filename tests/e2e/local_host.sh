#!/usr/bin/env bash
# A host that loads the interpreter with RTLD_LOCAL, as plug-in hosts do:
# the interpreter's entries are in no default scope, and RXTASKLIST and
# REXXDUMP still reach the variables of the macro that called them,
# under both interpreters, from both builds of the task list.
source "$(dirname "$0")/lib.sh"
# run_in_host NAME LIBRARY [LIBRARY-PATH]
run_in_host() {
    for lib in wren16 wren32; do
        LD_LIBRARY_PATH="$BUILD/lib${3:+:$3}" "$BUILD/bin/local_host" "$2" "$SRC/local_host.rexx" "$lib" \
            >"$work/out" 2>&1 || fail "local_host under $1: exit $?: $(cat "$work/out")"
        printf '%s\n' 'tasklist 1 1 1 1' 'MARKER = "here"' 'dump 1' 'start 0' >"$work/expected"
        expect_output "$1, $lib loaded RTLD_LOCAL" "$work/out" "$work/expected"
    done
    LD_LIBRARY_PATH="$BUILD/lib${3:+:$3}" "$BUILD/bin/local_host" "$2" "$SRC/local_host_wrenload.rexx" \
        >"$work/out" 2>&1 || fail "local_host under $1: exit $?: $(cat "$work/out")"
    printf '%s\n' 'load 0 0 drop 0' 'RXSETFH registered: 0' 'start 0' >"$work/expected"
    expect_output "$1, wrenload loaded RTLD_LOCAL" "$work/out" "$work/expected"
}
regina_library=$(ldd "$(command -v regina)" | awk '/libregina/ { print $3 }')
[ -f "$regina_library" ] || fail "regina's library not found"
run_in_host Regina "$regina_library"
if [ -n "${OOREXX:-}" ]; then
    # ooRexx keeps registrations in its daemon: one of the test's own.
    own_rxapi
    oorexx_lib=$(cd "$(dirname "$OOREXX")/../lib" && pwd)
    run_in_host ooRexx "$oorexx_lib/librexx.so" "$oorexx_lib"
else
    not_checked "ooRexx not installed: its part was not run (it runs in CI)"
fi
exit 0
