#!/usr/bin/env bash
# handles.sh LIB: the handle and process functions of one build under the
# runner, in a pid namespace of its own: there the pid of a child that
# has gone can be given to no stranger, who would get the signal if the
# kill were wrong. Where the host makes none, the rest is checked and the
# test ends as skipped.
own_pid_namespace=1
source "$(dirname "$0")/lib.sh"
lib=$1

dead=
if [ -n "${WREN_OWN_PID_NAMESPACE:-}" ]; then
    # A pid that is no longer in use: a child of ours that has been reaped.
    sleep 0 & dead=$!; wait "$dead"
else
    not_checked "no pid namespace of its own here: a process that has gone was not tried (its pid may be a stranger's by then)"
fi

fixed_handle_limit
run_wrapper=("${unprivileged[@]}")
run_rexx "$work/out" "$work/err" "$SRC/handles.rexx" "$lib" "$dead"
cp "$SRC/handles.$lib.out" "$work/expected"
[ -n "$dead" ] || sed -i '/^kill a process that is gone:/d' "$work/expected"
expect_output "handles $lib" "$work/out" "$work/expected"
[ -s "$work/err" ] && fail "unexpected standard error: $(cat "$work/err")"
exit 0
