#!/usr/bin/env bash
# tasklist_raced.sh [ROUNDS [RACERS]]: the task-list test of wren32 under
# the runner, round after round, while other processes register
# RXTASKLIST from wren16 in the rxapi daemon that the test is handed, as
# wren16's tests do when the suite runs in parallel. The test's own calls
# must still reach wren32's. In a pid namespace of its own, with pids past
# 16 bits: wren16's list, if it were handed over, would lack the test's
# processes. The daemon handed over is one of this test's too, never the
# user's.
own_pid_namespace=1
source "$(dirname "$0")/lib.sh"
rounds=${1:-40}
racers=${2:-4}

if [ -z "${WREN_OWN_PID_NAMESPACE:-}" ]; then
    echo "skipped: no pid namespace of its own here, where pids could be set past 16 bits"
    exit 77
fi
if ! echo 99999 2>"$work/ns_last_pid.err" >/proc/sys/kernel/ns_last_pid; then
    echo "skipped: the namespace's next pid cannot be set: $(cat "$work/ns_last_pid.err")"
    exit 77
fi

handed=$work/handed
mkdir "$handed"
# Each racer keeps what its last call printed: one that never ran would
# leave the rounds unraced.
racer() {
    while [ ! -e "$work/stop" ]; do
        XDG_RUNTIME_DIR=$handed LD_LIBRARY_PATH=$(search_path) \
            "$OOREXX" "$SRC/tasklist.rexx" wren16 racer >"$work/racer.$1" 2>&1
    done
}
for ((k = 0; k < racers; k++)); do own racer "$k"; done
failed=0
for ((round = 1; round <= rounds; round++)); do
    XDG_RUNTIME_DIR=$handed bash "$SRC/tasklist.sh" wren32 >"$work/round" 2>&1
    case $? in
        0) ;;
        77) not_checked "the task-list test was skipped: $(sed 's/^skipped: //' "$work/round")"; break ;;
        *) failed=$((failed + 1))
           [ "$failed" = 1 ] && cp "$work/round" "$work/first" ;;
    esac
done
: >"$work/stop"
wait
[ "$failed" = 0 ] || fail "$failed of $rounds rounds failed; the first: $(cat "$work/first")"
grep -qx 'counts agree: 1 1 1' "$work/racer.0" || fail "a racer's call failed: $(cat "$work/racer.0")"
exit 0
