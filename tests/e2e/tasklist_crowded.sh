#!/usr/bin/env bash
# tasklist_crowded.sh: where the 16-bit task list has no room left for
# the test's processes, tasklist.sh still runs the checks that hold of a
# full list, and ends as skipped (77), never as passed.
source "$(dirname "$0")/lib.sh"
# Under an emulator tasklist.sh compares no titles and skips before these.
probe_emulation
skip_where_emulated
WREN_LIST16_ROOM=0 bash "$SRC/tasklist.sh" wren16 >"$work/out" 2>&1
rc=$?
[ "$rc" = 77 ] || fail "on a full 16-bit list tasklist.sh ended with $rc, not 77: $(cat "$work/out")"
grep -q "^skipped: the 16-bit task list has room for 0 more entries" "$work/out" ||
    fail "tasklist.sh does not say why it skipped: $(cat "$work/out")"
exit 0
