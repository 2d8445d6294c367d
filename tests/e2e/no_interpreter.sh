#!/usr/bin/env bash
# The libraries name no interpreter among their dependencies, and in a
# process that holds none they answer as for a failed service. REXXDUMP
# with no macro running, also where an interpreter's library is loaded,
# writes nothing, answers the empty string (nothing was read, which is
# not "nothing matched") and leaves the file named with -F: as it was.
source "$(dirname "$0")/lib.sh"
for lib in "${modules[@]}"; do
    needed=$(readelf -d "$BUILD/lib/lib$lib.so" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | tr '\n' ' ')
    case " $needed" in
        *" libregina"* | *" librexx"*) fail "lib$lib.so needs an interpreter: $needed" ;;
    esac
done
data="$work/data.lst"
put_data() { printf 'data the dump must keep\n' >"$data"; }
expect_data_kept() {
    printf 'data the dump must keep\n' >"$work/data.expected"
    expect_output "$1: the file named with -F:" "$data" "$work/data.expected"
}

put_data
"$BUILD/bin/no_interpreter" "$BUILD/lib" "$data" >"$work/out" 2>&1 || fail "no_interpreter: exit $?: $(cat "$work/out")"
pid=$(sed -n 's/^pid //p' "$work/out")
cat >"$work/expected" <<EOT
WRENTEST: returns 0, result [$pid]
RXWILDCARD: returns 0, result []
RXADDFH: returns 0, result []
REXXDUMP: returns 0, result []
REXXDUMP: returns 0, result []
REXXDUMP: returns 0, result []
WRENLOADFUNCS: returns 0, result [60]
WRENDROPFUNCS: returns 0, result [0]
pid $pid
EOT
expect_output "no interpreter" "$work/out" "$work/expected"
expect_data_kept "no interpreter"

# interpreter_loaded NAME LIBRARY [LIBRARY-PATH]
interpreter_loaded() {
    put_data
    LD_LIBRARY_PATH=${3:-} "$BUILD/bin/no_interpreter" "$BUILD/lib" "$data" "$2" >"$work/out" 2>&1 ||
        fail "no_interpreter with $1: exit $?: $(cat "$work/out")"
    printf 'REXXDUMP: returns 0, result []\n%.0s' 1 2 3 >"$work/expected"
    expect_output "$1 loaded, no macro" "$work/out" "$work/expected"
    expect_data_kept "$1 loaded, no macro"
}
regina_library=$(ldd "$(command -v regina)" | awk '/libregina/ { print $3 }')
[ -f "$regina_library" ] || fail "regina's library not found"
interpreter_loaded Regina "$regina_library"
if [ -n "${OOREXX:-}" ]; then
    # ooRexx's library starts its daemon: the test's own, ended with it.
    own_rxapi
    oorexx_lib=$(cd "$(dirname "$OOREXX")/../lib" && pwd)
    interpreter_loaded ooRexx "$oorexx_lib/librexx.so" "$oorexx_lib"
else
    not_checked "ooRexx not installed: its part was not run (it runs in CI)"
fi
exit 0
