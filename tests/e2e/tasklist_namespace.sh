#!/usr/bin/env bash
# tasklist_namespace.sh LIB: in a pid namespace whose /proc is still its
# parent's (unshare -pf without a new /proc), the numbers in /proc name
# the parent namespace's processes, and here other ones. A target titled
# T has there the number that a bystander has here: end_by_title.rexx T
# must not end the bystander, nor claim to have ended anything.
# RXTASKLIST and sparrow refuse the list (the message, nothing set), also
# when NSpid lies far into the status file (201 supplementary groups).
# Skipped, saying so, where the host makes no pid namespace.
if [ -z "${WREN_PARENTS_PROC:-}" ]; then
    unshare --pid --fork true 2>/dev/null || { echo "skipped: no pid namespace here"; exit 77; }
    WREN_PARENTS_PROC=1 exec unshare --pid --fork bash "$0" "$@"
fi
source "$(dirname "$0")/lib.sh"
lib=$1

# A process's number in /proc (the parent namespace's): the shell reads
# its own "self" and then becomes the command. From status, not stat:
# qemu-user answers /proc/self/stat itself, with the namespace's number.
own_seen() {
    local file=$1
    shift
    own sh -c 'while read -r key pid; do [ "$key" = Pid: ] && break; done </proc/self/status
               echo "$pid" >"$0"; exec "$@"' "$file" "$@"
}
seen_pid() {
    local k
    for k in $(seq 200); do
        [ -s "$1" ] && { cat "$1"; return 0; }
        sleep 0.05
    done
    fail "no number in /proc for $1"
}

tag="1001.$$"
own_seen "$work/target" sleep "$tag"; target=$last_owned
outside=$(seen_pid "$work/target")
[ "$outside" != "$target" ] || fail "the namespace sees its own numbers in /proc"
# The bystander takes, here, the target's number there (where the host
# lets the namespace choose its next pid).
bystander=
if echo $((outside - 1)) 2>/dev/null >/proc/sys/kernel/ns_last_pid; then
    own sleep "2002.$$"; bystander=$last_owned
    [ "$bystander" = "$outside" ] ||
        not_checked "the bystander got $bystander, not the target's number $outside there: no process here had the target's number"
else
    not_checked "no next pid to be chosen here: no process here had the target's number"
fi
await_title "$outside" "sleep $tag"

if [ "$lib" = wren32 ]; then
    run_rexx "$work/out" "$work/err" "$SRC/../../examples/end_by_title.rexx" "sleep $tag"
    status=$?
    # pilot16 answers the interpreter's start, not the macro's exit.
    case $runner in
        pilot16*) ;;
        *) [ "$status" = 1 ] || fail "end_by_title with the list refused: exit $status" ;;
    esac
    echo "the task list could not be read: nothing ended" >"$work/expected"
    expect_output "end_by_title in a namespace with its parent's /proc" "$work/out" "$work/expected"
    printf 'Error in getting switchlist\n' >"$work/expected"
    expect_output "end_by_title's message" "$work/err" "$work/expected"
fi

run_rexx "$work/out" "$work/err" "$SRC/tasklist.rexx" "$lib" "sleep $tag"
printf 'counts agree: 0 0 0\nascending: 1\nsecond call: 0 untouched\n' >"$work/expected"
expect_output "tasklist $lib in a namespace with its parent's /proc" "$work/out" "$work/expected"
printf 'Error in getting switchlist\nError in getting switchlist\n' >"$work/expected"
expect_output "tasklist $lib's message" "$work/err" "$work/expected"
# With 201 supplementary groups of ten-digit ids (as directory services
# give) NSpid lies past the first 2 KB of the status file: the proof
# still finds it, and still refuses.
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null; then
    run_wrapper=(setpriv --groups "$(seq -s, 1000000000 1000000200)")
    run_rexx "$work/out" "$work/err" "$SRC/tasklist.rexx" "$lib" "sleep $tag"
    printf 'counts agree: 0 0 0\nascending: 1\nsecond call: 0 untouched\n' >"$work/expected"
    expect_output "tasklist $lib with 201 groups, its parent's /proc" "$work/out" "$work/expected"
    run_wrapper=()
else
    not_checked "not root: the list with 201 supplementary groups was not made"
fi
if [ "$lib" = wren16 ]; then
    "$BUILD/bin/sparrow" >"$work/sparrow" || fail "sparrow exit $?"
    printf 'Error in getting switchlist\n' >"$work/expected"
    expect_output "sparrow in a namespace with its parent's /proc" "$work/sparrow" "$work/expected"
fi

for pid in "$target" $bystander; do
    kill -0 "$pid" 2>/dev/null || fail "process $pid was signalled"
done
exit 0
