#!/usr/bin/env bash
# tasklist_container.sh LIB: in a container, /proc/loadavg may be rewritten
# and under-count the processes many times over (here it says 3 while over
# 200 run). The size hint is then far too small, and still every process
# is listed, by RXTASKLIST and by sparrow. Made with a private mount
# namespace; skipped, saying so, where the host refuses one.
[ "${1:-}" = wren16 ] && own_pid_namespace=1
source "$(dirname "$0")/lib.sh"
lib=$1
printf '0.00 0.00 0.00 1/3 4242\n' >"$work/loadavg"
run_wrapper=(unshare --mount --propagation private
             sh -c 'mount --bind "$0" /proc/loadavg && exec "$@"' "$work/loadavg")
if ! "${run_wrapper[@]}" grep -q ' 1/3 ' /proc/loadavg 2>"$work/unshare.err"; then
    echo "skipped: no private mount namespace here: $(cat "$work/unshare.err")"
    exit 77
fi

# sleep takes the tag as its time: digits with one dot.
tag="2000.$$"
pids=()
for k in $(seq 200); do
    own sleep "$tag$(printf %03d "$k")"; pids+=("$last_owned")
done
for k in $(seq 200); do await_title "${pids[$((k-1))]}" "sleep $tag$(printf %03d "$k")"; done
started=()
for k in $(seq 200); do started+=("${pids[$((k-1))]}" "sleep $tag$(printf %03d "$k")"); done
expect_task_lists "tasklist $lib under a loadavg that says 3" "$lib" "sleep $tag" 210 \
    "${started[@]}"
exit 0
