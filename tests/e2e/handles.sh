#!/usr/bin/env bash
# handles.sh LIB: the handle and process functions of one build under regina.
source "$(dirname "$0")/lib.sh"
lib=$1

# A pid that is no longer in use: a child of ours that has been reaped.
sleep 0 & dead=$!; wait "$dead"

fixed_handle_limit
( close_stray_fds; LD_LIBRARY_PATH="$BUILD/lib" exec "${unprivileged[@]}" regina \
    "$SRC/handles.rexx" "$lib" "$dead" ) >"$work/out" 2>"$work/err"
expect_output "handles $lib" "$work/out" "$SRC/handles.$lib.out"
[ -s "$work/err" ] && fail "unexpected standard error: $(cat "$work/err")"
exit 0
