#!/bin/sh
# tests/skip_reasons.sh BUILD: why each test of CTest's last run in BUILD
# was skipped, one line each, from the output it left in LastTest.log
# (CTest runs it at the end of every run, see CTestCustom.cmake). An
# end-to-end test says "skipped: WHY"; a GoogleTest test, the line after
# its "FILE:LINE: Skipped". Skipped tests are logged as passed, with or
# without a reason.
# (While CTest runs, newer versions write the log under a temporary name.)
log=$1/Testing/Temporary/LastTest.log
[ -f "$log.tmp" ] && log=$log.tmp
[ -f "$log" ] || exit 0
awk -v kept="$1/Testing/Temporary/LastTest.log" '
    /^[0-9]+\/[0-9]+ Test: / { name = substr($0, index($0, " Test: ") + 7); reason = ""; after = 0; next }
    after && reason == "" { reason = $0 }
    { after = /: Skipped$/ }
    /^skipped: / && reason == "" { reason = substr($0, 10) }
    /^Test Pass/ && reason != "" { reasons[++n] = name ": " reason; reason = "" }
    END {
        if (n == 0) exit
        print "Why each skipped test was skipped (its output is in " kept "):"
        for (i = 1; i <= n; i++) print "  " reasons[i]
    }' "$log"
exit 0
