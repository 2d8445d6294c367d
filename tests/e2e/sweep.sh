#!/usr/bin/env bash
# sweep.sh LIB: the bad-input sweep under the runner, with a fixed handle
# limit and canaries in the test's own process group that RXKILLPROCESS's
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
# ooRexx's daemon, which the witness would follow and wait for, is
# started before it watches, and ends with the test.
case $runner in
    *oorexx)
        own_rxapi
        echo "say 'ready'" >"$work/ready.rexx"
        run_rexx "$work/out" "$work/err" "$work/ready.rexx" || fail "ooRexx does not start: $(cat "$work/err")"
        ;;
esac
fixed_handle_limit
# strace witnesses that no call that can signal is made at all, neither
# by number nor through a descriptor: every value the sweep gives
# RXKILLPROCESS is refused before the system is asked.
calls=pidfd_open,pidfd_send_signal,kill,tkill,tgkill
run_wrapper=("${unprivileged[@]}" strace -f -qq -yy -e signal=none -e trace="$calls" -o "$work/calls")
run_rexx "$work/out" "$work/err" "$SRC/sweep.rexx" "$lib"
[ -s "$work/calls" ] && fail "a call that can signal was made: $(cat "$work/calls")"
expect_output "sweep $lib" "$work/out" "$SRC/sweep.$lib.out"
printf '***REXXDUMP: Error opening REXXfile, file=%s\n' "$(printf 'f%.0s' $(seq 10000))" >"$work/err.expected"
expect_output "sweep $lib messages" "$work/err" "$work/err.expected"
for pid in "${canaries[@]}"; do
    kill -0 "$pid" 2>/dev/null || fail "canary $pid was signalled"
done
exit 0
