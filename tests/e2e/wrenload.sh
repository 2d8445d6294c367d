#!/usr/bin/env bash
# wrenload registers and drops wren32's functions and REXXDUMP at once,
# under each runner; under ooRexx with a registry of the test's own, since
# ooRexx keeps registrations between processes.
source "$(dirname "$0")/lib.sh"
case $runner in oorexx | pilot16-oorexx) own_rxapi ;; esac
fixed_handle_limit
( run_rexx "$work/out" "$work/err" "$SRC/wrenload.rexx" ) || fail "exit $?: $(cat "$work/err")"
cat >"$work/expected" <<EOT
before: 1 1 1 1 1 1 1 1
load: 0
registered: 0 0 0 0 0 0 0 0
RXSETFH: 0 RXADDFH: 2000
WRENTEST: 1
RXWILDCARD: readme.bak
RXQUERYFILESYSTEM: 1
PROBE_VARIABLE = "seen"
REXXDUMP: 1
RXTASKLIST: 1
load again, with arguments: 0
drop: 0
drop again: 0
RXKILLPROCESS after the drops: 1
drop once more: 0
EOT
expect_output "wrenload" "$work/out" "$work/expected"
[ -s "$work/err" ] && fail "standard error: $(cat "$work/err")"

# A name the macro registered itself from another module stays the
# macro's through a load and a drop, in a process of its own (ooRexx keeps
# what a process has called callable in it).
( run_rexx "$work/out" "$work/err" "$SRC/wrenload_own.rexx" ) || fail "exit $?: $(cat "$work/err")"
printf 'load and drop: 0 0\nRXSETFH kept: 0 87\nRXKILLPROCESS dropped: 1\n' >"$work/expected"
expect_output "wrenload, a name of the macro's" "$work/out" "$work/expected"
exit 0
