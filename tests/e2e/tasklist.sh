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
skip_where_emulated
started=()
for k in 1 2 3; do started+=("${pids[$((k-1))]}" "sleep $tag$k"); done
expect_task_lists "tasklist $lib" "$lib" "sleep $tag" 14 "${started[@]}"

if [ "$lib" = wren16 ]; then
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
