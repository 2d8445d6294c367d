#!/usr/bin/env bash
# wrenload registers and drops wren32's functions and REXXDUMP at once,
# under each runner; under ooRexx with a registry of the test's own, since
# ooRexx keeps registrations between processes.
source "$(dirname "$0")/lib.sh"
case $runner in oorexx | pilot16-oorexx) own_rxapi ;; esac
fixed_handle_limit
( run_rexx "$work/out" "$work/err" "$SRC/wrenload.rexx" ) || fail "exit $?: $(cat "$work/err")"
cat >"$work/expected" <<EOT
before: 1 1 1 1 1 1 1 1 1
load: 0
registered: 0 0 0 0 0 0 0 0 0
RXSETFH: 0 RXADDFH: 2000
WRENTEST: 1
RXWILDCARD: readme.bak
RXQUERYFILESYSTEM: 1
PROBE_VARIABLE = "seen"
REXXDUMP: 1
RXTASKLIST: 1
WRENERRORTEXT: ERROR_INVALID_PARAMETER: a parameter is not valid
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

# WRENERRORTEXT names every number the code defines by its own name, and
# every number the manual pages list as an answer; "" for anything else.
top=$(cd "$SRC/../.." && pwd)
defined=$(sed -n 's/^ *\([A-Z_]*\) = \([0-9]*\),$/\1=\2/p' "$top/include/os2_errors.h" | tr '\n' ' ')
[ "$(wc -w <<<"$defined")" -gt 15 ] || fail "the error numbers of os2_errors.h: $defined"
documented=$(awk 'tp && /^\.B [0-9]+$/ { printf "%s ", $2 } { tp = /^\.TP/ }' "$top/man/wren.3" "$top/man/wrenload.3")
[ "$(wc -w <<<"$documented")" -gt 5 ] || fail "the numbers of the manual pages: $documented"
( run_rexx "$work/out" "$work/err" "$SRC/errortext.rexx" "$defined;$documented" ) || fail "exit $?: $(cat "$work/err")"
printf 'ok\n' >"$work/expected"
expect_output "WRENERRORTEXT" "$work/out" "$work/expected"

# wrenload found, wren32 and heron16 not: Regina registers by loading the
# library and answers 40, ooRexx loads it at the first call; either way
# WRENERRORTEXT says what the answer means.
mkdir "$work/alone"
cp "$BUILD/lib/libwrenload.so" "$work/alone/"
( LIBDIR=$work/alone pilot16_libs=wrenload run_rexx "$work/out" "$work/err" "$SRC/wrenload_missing.rexx" ) ||
    fail "exit $?: $(cat "$work/err")"
case $runner in
    regina | pilot16) printf 'load: 40\ntext: 1\n' >"$work/expected" ;;
    *) printf 'load: 0\ntext: 1\n' >"$work/expected" ;;
esac
expect_output "wrenload without wren32" "$work/out" "$work/expected"
exit 0
