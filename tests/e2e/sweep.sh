#!/usr/bin/env bash
# sweep.sh LIB: the bad-input sweep under regina, with a fixed handle limit
# and canaries in the test's own process group that RXKILLPROCESS's
# rejected values must leave alone.
source "$(dirname "$0")/lib.sh"
lib=$1
canaries=()
for _ in 1 2 3; do own sleep 300; canaries+=("$last_owned"); done

# qemu-user has no ptrace: there the witness cannot watch.
if ! strace -qq -e trace=none -o /dev/null true 2>"$work/strace.err"; then
    echo "skipped: strace cannot trace here (no ptrace, as under qemu-user): $(head -n 1 "$work/strace.err")"
    exit 77
fi
fixed_handle_limit
# strace witnesses that no kill(2) is made at all: every value the sweep
# gives RXKILLPROCESS is refused before the system is asked.
( close_stray_fds; LD_LIBRARY_PATH="$BUILD/lib" exec "${unprivileged[@]}" \
    strace -f -qq -e trace=kill -o "$work/kills" regina "$SRC/sweep.rexx" "$lib" ) \
    >"$work/out" 2>"$work/err"
grep -q 'kill(' "$work/kills" && fail "a kill(2) was made: $(grep 'kill(' "$work/kills")"
expect_output "sweep $lib" "$work/out" "$SRC/sweep.$lib.out"
printf '***REXXDUMP: Error opening REXXfile, file=%s\n' "$(printf 'f%.0s' $(seq 10000))" >"$work/err.expected"
expect_output "sweep $lib messages" "$work/err" "$work/err.expected"
for pid in "${canaries[@]}"; do
    kill -0 "$pid" 2>/dev/null || fail "canary $pid was signalled"
done
exit 0
