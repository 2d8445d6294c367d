#!/usr/bin/env bash
# tasklist.sh LIB: processes with known command lines appear, with their
# pids and in pid order, in RXTASKLIST's stems and in sparrow's output.
[ "${1:-}" = wren16 ] && own_pid_namespace=1
source "$(dirname "$0")/lib.sh"
lib=$1
pids=()

tag="1000.$$"
for k in 1 2 3; do
    own sleep "$tag$k"; pids+=("$last_owned")
done
for k in 1 2 3; do await_title "${pids[$((k-1))]}" "sleep $tag$k"; done
# A command line with a line end in it: it must not forge a line of its own.
forged_title=$'sleep\n00001 forged'
own bash -c 'exec -a "$0" sleep "$1"' "$forged_title" "${tag}9"; forger=$last_owned
await_title "$forger" "$forged_title ${tag}9"
expected_lines() {   # expected_lines FORMAT: one line per started process, by pid
    local started=() k
    for k in 1 2 3; do started+=("${pids[$((k-1))]}" "sleep $tag$k"); done
    task_lines "$1" "$lib" "${started[@]}"
}

# Where the 16-bit list is too full to hold them, the test's own processes
# are not looked for in it: only what holds of a full list is checked.
crowded=0
if [ "$lib" = wren16 ] && [ "$list16_room" -lt $((4 + 10)) ]; then
    crowded=1
    echo "note: the 16-bit task list has room for $list16_room more entries here:" \
         "this test's own processes are not looked for in it"
    expected_lines() { :; }
fi
{ echo "counts agree: 1 1 1"; expected_lines '%s %s\n'; echo "ascending: 1"
  echo "second call: 1 untouched"; } >"$work/expected"
run_rexx "$work/out" "$work/err" "$SRC/tasklist.rexx" "$lib" "sleep $tag"
[ "$crowded" = 1 ] && sed -i "/^[0-9]* sleep $tag/d" "$work/out"
expect_output "tasklist $lib" "$work/out" "$work/expected"

if [ "$lib" = wren16 ]; then
    "$BUILD/bin/sparrow" ignored arguments >"$work/sparrow" || fail "sparrow exit $?"
    grep " sleep $tag" "$work/sparrow" >"$work/sparrow.mine"
    [ "$crowded" = 1 ] && : >"$work/sparrow.mine"
    expected_lines '%05d %s \n' >"$work/sparrow.expected"
    expect_output "sparrow" "$work/sparrow.mine" "$work/sparrow.expected"
    if [ "$crowded" = 0 ] && [ "$forger" -le 65535 ]; then
        # As ps shows it: the line end is a blank, on the same line.
        shown=$(LC_ALL=C.UTF-8 ps -ww -o args= -p "$forger")
        grep -qxF "$(printf '%05d' "$forger") $shown " "$work/sparrow" ||
            fail "the forger's line is not '$shown' as ps shows it"
    fi
    # Titles are single-byte text: match bytes, whatever the locale.
    if LC_ALL=C grep -vE '^[0-9]{5} .* $' "$work/sparrow" >"$work/sparrow.bad"; then
        fail "a sparrow line is malformed: $(cat -v "$work/sparrow.bad")"
    fi
fi
exit 0
