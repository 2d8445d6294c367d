#!/usr/bin/env bash
# kill.sh LIB: RXKILLPROCESS ends a process this test started with SIGTERM,
# and the values 0 and -1 (own group, every process) end none of the
# canaries, which share the test's process group.
source "$(dirname "$0")/lib.sh"
lib=$1

own sleep 300; target=$last_owned
canaries=()
for _ in 1 2 3; do own sleep 300; canaries+=("$last_owned"); done

expected="target: 0"
if [ "$lib" = wren16 ] && [ "$target" -gt 65535 ]; then
    expected="target: 303"   # a pid the 16-bit service cannot name
fi
run_rexx "$work/out" "$work/err" "$SRC/kill.rexx" "$lib" "$target"
printf '%s\nbad values: 303 303 303\n' "$expected" >"$work/expected"
expect_output "kill $lib" "$work/out" "$work/expected"

if [ "$expected" = "target: 0" ]; then
    wait "$target"; status=$?
    [ "$status" = 143 ] || fail "target ended with status $status, not by SIGTERM"
fi
for pid in "${canaries[@]}"; do
    kill -0 "$pid" 2>/dev/null || fail "canary $pid was signalled"
done
exit 0
