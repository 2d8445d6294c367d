#!/usr/bin/env bash
# end_children, with which CI, the benchmark and every test end what they
# started: only children still running are signalled, never a pid that is
# not the shell's child or that the shell has reaped (by then it may be a
# stranger's), and a stopped child ends too.
source "$(dirname "$0")/lib.sh"

own sleep 300; running=$last_owned
own sleep 300; stopped=$last_owned
kill -STOP "$stopped"
for _ in $(seq 100); do
    read -r stat <"/proc/$stopped/stat"
    stat=${stat##*) }
    [ "${stat%% *}" = T ] && break
    sleep 0.05
done
# One that ended and was reaped by the shell, not waited for: in this
# loop the shell does not report it, and `jobs -p` still lists it.
true & ended=$!
for _ in $(seq 100); do
    [ -e "/proc/$ended" ] || break
    sleep 0.05
done
[ -e "/proc/$ended" ] && fail "the shell did not reap $ended"

# What it signals, with kill stood in for: pid 1 and the reaped one are
# not ours.
signals=()
kill() { signals+=("$*"); }
end_children 1 "$ended" "$running" "$stopped"
unset -f kill
[ "${signals[*]}" = "$running $stopped -CONT $stopped" ] || fail "signalled: ${signals[*]}"

# And for real: both end, the stopped one too.
end_children "$running" "$stopped"
for pid in "$running" "$stopped"; do
    status=0
    wait "$pid" || status=$?
    [ "$status" = 143 ] || fail "$pid ended with $status, not by SIGTERM"
done
owned=()
exit 0
