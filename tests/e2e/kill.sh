#!/usr/bin/env bash
# kill.sh LIB: RXKILLPROCESS ends a process this test started with SIGTERM;
# the id of another process's second thread ends nothing, and neither do
# the values 0 and -1 (own group, every process): the canaries, which share
# the test's process group, and the threaded process live on. Where a
# seccomp filter refuses pidfds, nothing is signalled, not even by number:
# 50 where the call is refused, 4 where no descriptor is left; a refused
# signal is 5, 8 or 50, each a documented answer. In a pid namespace of
# its own where it can: there the 16-bit build can name the target.
[ "${1:-}" = wren16 ] && own_pid_namespace=1
source "$(dirname "$0")/lib.sh"
lib=$1

own sleep 300; target=$last_owned
canaries=()
for _ in 1 2 3; do own sleep 300; canaries+=("$last_owned"); done
own env IDLE_TID_FILE="$work/tid" "$BUILD/bin/idle_process"; canaries+=("$last_owned")
for _ in $(seq 200); do [ -s "$work/tid" ] && break; sleep 0.05; done
thread=$(cat "$work/tid") || fail "the threaded process gave no thread id"

expected="target: 0"
if [ "$lib" = wren16 ] && [ "$target" -gt 65535 ]; then
    expected="target: 303"   # a pid the 16-bit service cannot name
    not_checked "the target's pid $target is past 16 bits here: the 16-bit kill and its refusals were tried only as no such process"
fi
# Refused by a filter, as container runtimes refuse calls they do not
# know: pidfd_open with ENOSYS, EPERM or EMFILE (as when no descriptor is
# left), pidfd_send_signal with ENOSYS; and the signal refused as a
# security module refuses it (EACCES), for want of memory (ENOMEM) and
# with an answer not known here (EBUSY). The thread's id is refused by
# pidfd_open's answer, or, where pidfd_open works, as a thread (303).
for refusal in "pidfd_open 38 50" "pidfd_open 1 50" "pidfd_open 24 4" "pidfd_send_signal 38 50" \
    "pidfd_send_signal 13 5" "pidfd_send_signal 12 8" "pidfd_send_signal 16 50"; do
    read -r call error answer <<<"$refusal"
    run_wrapper=("$BUILD/bin/refuse_call" "$call" "$error")
    run_rexx "$work/out" "$work/err" "$SRC/kill.rexx" "$lib" "$target" "$thread"
    if [[ "$(cat "$work/err")" == "refuse_call: seccomp"* ]]; then
        not_checked "no seccomp filter here: the kill with pidfds refused was not tried"
        break
    fi
    refused="target: $answer"
    [ "$expected" = "target: 0" ] || refused=$expected
    thread_answer=303
    [ "$call" = pidfd_open ] && thread_answer=$answer
    [ "$lib" = wren16 ] && [ "$thread" -gt 65535 ] && thread_answer=303
    printf '%s\nthread: %s\nbad values: 303 303 303\n' "$refused" "$thread_answer" >"$work/expected"
    expect_output "kill $lib, $call refused with $error" "$work/out" "$work/expected"
    kill -0 "$target" 2>/dev/null || fail "$call refused with $error: the target was signalled"
done
run_wrapper=()
run_rexx "$work/out" "$work/err" "$SRC/kill.rexx" "$lib" "$target" "$thread"
printf '%s\nthread: 303\nbad values: 303 303 303\n' "$expected" >"$work/expected"
expect_output "kill $lib" "$work/out" "$work/expected"

if [ "$expected" = "target: 0" ]; then
    wait "$target"; status=$?
    [ "$status" = 143 ] || fail "target ended with status $status, not by SIGTERM"
fi
for pid in "${canaries[@]}"; do
    kill -0 "$pid" 2>/dev/null || fail "canary $pid was signalled"
done
exit 0
