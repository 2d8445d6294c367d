#!/usr/bin/env bash
# handles.sh LIB: the handle and process functions of one build under regina.
source "$(dirname "$0")/lib.sh"
lib=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A pid that is no longer in use: a child of ours that has been reaped.
sleep 0 & dead=$!; wait "$dead"

# A fixed hard limit, and no right to raise it, so results do not depend
# on the machine or on running as root.
drop=()
if [ "$(id -u)" = 0 ]; then
    drop=(setpriv --inh-caps=-sys_resource --bounding-set=-sys_resource)
fi
ulimit -Sn 1024 && ulimit -Hn 4096 || fail "cannot lower the handle limit"
( close_stray_fds; LD_LIBRARY_PATH="$BUILD/lib" exec "${drop[@]}" regina \
    "$SRC/handles.rexx" "$lib" "$dead" ) >"$work/out" 2>"$work/err"
expect_output "handles $lib" "$work/out" "$SRC/handles.$lib.out"
[ -s "$work/err" ] && fail "unexpected standard error: $(cat "$work/err")"
exit 0
