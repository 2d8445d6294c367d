#!/usr/bin/env bash
# tasklist_refused.sh LIB: a filter (seccomp, as a container runtime or a
# security module would) that refuses the opens of every process's files,
# which the task list makes relative to /proc, gives no silently empty
# list and no endless retry: with EPERM where /proc does not hide
# processes, with EINTR (retried, but only so often) and with EACCES,
# RXTASKLIST writes its message, answers 0 and sets nothing, and sparrow
# prints its message. Under a /proc mounted with hidepid=1, too, the
# caller's own entry refused fails the list: no /proc hides a process
# from itself. A run that does not end by itself is ended (SIGKILL, since
# Regina defers SIGTERM while a library runs) and fails the test. It
# runs in a pid namespace of its own where it can: there the caller's pid
# fits the 16-bit list, which must hold it for its refusal to tell.
own_pid_namespace=1
source "$(dirname "$0")/lib.sh"
lib=$1
guard=(timeout -s KILL 60)
refuse=("$BUILD/bin/refuse_call" openat_relative)
if ! "${refuse[@]}" 1 true 2>"$work/seccomp.err"; then
    echo "skipped: no seccomp filter here: $(cat "$work/seccomp.err")"
    exit 77
fi
echo 'after the list: 0 LIT' >"$work/expected"
printf 'Error in getting switchlist\n' >"$work/message"

# refused NAME WRAPPER...: the list and sparrow under the wrapper.
refused() {
    local name=$1 status
    shift
    run_wrapper=("${guard[@]}" "$@")
    run_rexx "$work/out" "$work/err" "$SRC/tasklist_unwritable.rexx" "$lib"; status=$?
    [ "$status" = 0 ] || fail "$name: the interpreter ended with $(ending "$status")"
    expect_output "$name" "$work/out" "$work/expected"
    expect_output "$name: the message" "$work/err" "$work/message"
    [ "$lib" = wren16 ] || return 0
    "${run_wrapper[@]}" "$BUILD/bin/sparrow" >"$work/sparrow"; status=$?
    [ "$status" = 0 ] || fail "$name: sparrow ended with $(ending "$status")"
    expect_output "$name: sparrow" "$work/sparrow" "$work/message"
}

for error in "1 EPERM" "4 EINTR" "13 EACCES"; do
    read -r number symbol <<<"$error"
    refused "each process's files refused with $symbol" "${refuse[@]}" "$number"
done

if [ "$lib" = wren16 ] && [ -z "${WREN_OWN_PID_NAMESPACE:-}" ] && [ $$ -gt 60000 ]; then
    not_checked "no pid namespace of its own here, and pids near or past 16 bits: the 16-bit list under hidepid=1 was not asked"
elif unshare --mount --propagation private sh -c 'mount -t proc -o hidepid=1 proc /proc' 2>/dev/null; then
    refused "under hidepid=1, the caller's own entry refused with EPERM" \
        unshare --mount --propagation private \
        sh -c 'mount -t proc -o hidepid=1 proc /proc && exec "$@"' - "${refuse[@]}" 1
else
    not_checked "no private /proc with hidepid=1 here: the caller's own entry refused under it was not tried"
fi

# The same where the caller's pid is past 16 bits, in a pid namespace
# whose counter starts at 100000: the 16-bit list never reaches the
# caller's own entry there, and must not take the filter's EPERMs for
# processes hidden all the same (the list would be empty, and answered).
past16=(unshare --pid --fork --mount --propagation private
        sh -c 'mount -t proc -o hidepid=1 proc /proc && echo 99999 >/proc/sys/kernel/ns_last_pid && "$@"' -)
if "${past16[@]}" true 2>/dev/null; then
    refused "under hidepid=1, the caller's pid past 16 bits, every entry refused with EPERM" \
        "${past16[@]}" "${refuse[@]}" 1
else
    not_checked "no pid namespace with its counter set here: the list of a caller with a pid past 16 bits under hidepid=1 was not tried"
fi
exit 0
