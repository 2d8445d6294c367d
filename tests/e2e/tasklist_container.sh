#!/usr/bin/env bash
# tasklist_container.sh LIB: in a container, /proc/loadavg may be rewritten
# and under-count the processes many times over (here it says 3 while over
# 200 run). The size hint is then far too small, and still every process
# is listed, by RXTASKLIST and by sparrow; and so it is where the hint
# is far too large to hold. Made with a private mount namespace; skipped,
# saying so, where the host refuses one.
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

# A hint far too large (4 GB and 5 GB of block in the 32-bit form) is
# bounded by what the host can have (kernel.pid_max) and lists in an
# address space of 2 GB; where pid_max says 4194304 (systemd's), the
# block it allows (419 MB) cannot be had in 300 MB, and the block is sized
# from the pid directories instead.
printf '4194304\n' >"$work/pid_max"
for hint in "4294967295 2000000 /proc/sys/kernel/pid_max" "50000000 2000000 /proc/sys/kernel/pid_max" \
    "4294967295 300000 $work/pid_max"; do
    read -r threads space pid_max <<<"$hint"
    printf '0.00 0.00 0.00 1/%s 4242\n' "$threads" >"$work/loadavg"
    run_wrapper=(unshare --mount --propagation private
                 bash -c 'mount --bind "$0" /proc/loadavg && mount --bind "$1" /proc/sys/kernel/pid_max &&
                          ulimit -v "$2" && exec "${@:3}"' "$work/loadavg" "$pid_max" "$space")
    expect_task_lists "tasklist $lib under a loadavg that says $threads, pid_max $(cat "$pid_max"), ulimit -v $space" \
        "$lib" "sleep $tag" 210 "${started[@]}"
done
exit 0
