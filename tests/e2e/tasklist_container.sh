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
expected_lines() {   # expected_lines FORMAT: one line per started process, by pid
    local started=() k
    for k in $(seq 200); do started+=("${pids[$((k-1))]}" "sleep $tag$(printf %03d "$k")"); done
    task_lines "$1" "$lib" "${started[@]}"
}

# Where the 16-bit list is too full to hold them, the test's own processes
# are not looked for in it: only what holds of a full list is checked.
crowded=0
if [ "$lib" = wren16 ] && [ "$list16_room" -lt $((200 + 10)) ]; then
    crowded=1
    echo "note: the 16-bit task list has room for $list16_room more entries here:" \
         "this test's own processes are not looked for in it"
    expected_lines() { :; }
fi
{ echo "counts agree: 1 1 1"; expected_lines '%s %s\n'; echo "ascending: 1"
  echo "second call: 1 untouched"; } >"$work/expected"
run_rexx "$work/out" "$work/err" "$SRC/tasklist.rexx" "$lib" "sleep $tag"
[ "$crowded" = 1 ] && sed -i "/^[0-9]* sleep $tag/d" "$work/out"
expect_output "tasklist $lib under a loadavg that says 3" "$work/out" "$work/expected"

if [ "$lib" = wren16 ]; then
    "${run_wrapper[@]}" "$BUILD/bin/sparrow" >"$work/sparrow" || fail "sparrow exit $?"
    grep " sleep $tag" "$work/sparrow" >"$work/sparrow.mine"
    [ "$crowded" = 1 ] && : >"$work/sparrow.mine"
    expected_lines '%05d %s \n' >"$work/sparrow.expected"
    expect_output "sparrow under a loadavg that says 3" "$work/sparrow.mine" "$work/sparrow.expected"
fi
exit 0
