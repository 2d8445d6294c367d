#!/usr/bin/env bash
# The libraries name no interpreter among their dependencies, and in a
# process that holds none they answer as for a failed service.
source "$(dirname "$0")/lib.sh"
for lib in wren16 wren32 heron16 wrenload; do
    needed=$(readelf -d "$BUILD/lib/lib$lib.so" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | tr '\n' ' ')
    case " $needed" in
        *" libregina"* | *" librexx"*) fail "lib$lib.so needs an interpreter: $needed" ;;
    esac
done
"$BUILD/bin/no_interpreter" "$BUILD/lib" >"$work/out" 2>&1 || fail "no_interpreter: exit $?: $(cat "$work/out")"
pid=$(sed -n 's/^pid //p' "$work/out")
cat >"$work/expected" <<EOT
WRENTEST: returns 0, result [$pid]
RXWILDCARD: returns 0, result []
RXADDFH: returns 0, result []
REXXDUMP: returns 0, result [0]
WRENLOADFUNCS: returns 0, result [60]
WRENDROPFUNCS: returns 0, result [60]
pid $pid
EOT
expect_output "no interpreter" "$work/out" "$work/expected"
exit 0
