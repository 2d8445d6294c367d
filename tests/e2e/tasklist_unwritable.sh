#!/usr/bin/env bash
# tasklist_unwritable.sh LIB: RXTASKLIST with an empty /proc writes its
# message to standard error; a reader gone (SIGPIPE) or the file-size
# limit (SIGXFSZ) must not end the interpreter for it. The macro goes on
# with the list's answer, 0 and nothing set, and the interpreter ends with
# status 0. Made with a private mount namespace; skipped, saying so,
# where the host refuses one.
source "$(dirname "$0")/lib.sh"
lib=$1
cd "$work"
empty_proc=(unshare --mount --propagation private sh -c 'mount -t tmpfs none /proc && exec "$@"' -)
if ! "${empty_proc[@]}" test ! -e /proc/self 2>"$work/unshare.err"; then
    echo "skipped: no private mount namespace here: $(cat "$work/unshare.err")"
    exit 77
fi
echo 'after the list: 0 LIT' >"$work/expected"

# Standard error into a pipe whose reader has closed it (the macro starts
# once it has); standard output to a file.
run_wrapper=("${empty_proc[@]}")
rm -f gone
{
    for _ in $(seq 500); do [ -e gone ] && break; sleep 0.01; done
    # The pipe as fd 3: run_rexx sends standard output to the file first.
    run_rexx "$work/out" /dev/fd/3 "$SRC/tasklist_unwritable.rexx" "$lib" 3>&1
} | (exec 0<&-; : >gone; sleep 1)
status=${PIPESTATUS[0]}
[ "$status" = 0 ] || fail "a reader gone: the interpreter ended with $(ending "$status")"
expect_output "a reader gone" "$work/out" "$work/expected"

# Standard error to a file that may not grow at all; standard output
# through a pipe, which the limit does not touch.
run_wrapper=(bash -c 'ulimit -f 0 && exec "$@"' - "${empty_proc[@]}")
run_rexx /dev/stdout "$work/err" "$SRC/tasklist_unwritable.rexx" "$lib" | cat >"$work/out"
status=${PIPESTATUS[0]}
[ "$status" = 0 ] || fail "past the limit: the interpreter ended with $(ending "$status")"
expect_output "past the limit" "$work/out" "$work/expected"
[ -s "$work/err" ] && fail "past the limit: standard error holds $(cat "$work/err")"
exit 0
