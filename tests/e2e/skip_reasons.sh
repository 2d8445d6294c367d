#!/usr/bin/env bash
# tests/skip_reasons.sh, which ends each test run: one line for each
# skipped test with its reason, from a log as CTest writes it; a test that
# failed after printing a reason, and one that passed, give none.
source "$(dirname "$0")/lib.sh"
mkdir -p "$work/Testing/Temporary"
block() {  # NAME LAST-LINE OUTPUT...
    local name=$1 last=$2
    shift 2
    printf '1/4 Testing: %s\n1/4 Test: %s\nCommand: "x"\nOutput:\n%s\n' "$name" "$name" \
        "----------------------------------------------------------"
    printf '%s\n' "$@"
    printf '<end of output>\nTest time =   0.01 sec\n%s\n%s\n"%s" end time: x\n\n' \
        "----------------------------------------------------------" "$last" "$name"
}
{
    echo "Start testing: x"
    block e2e.one "Test Passed." "some line" "skipped: no pid namespace here"
    block unit.Two "Test Pass Reason:" "[ RUN      ] Two" "/src/two_test.cpp:12: Skipped" \
        "the list is full here" "[  SKIPPED ] Two (0 ms)"
    block e2e.failed "Test Failed." "skipped: not this one" "FAIL: it failed"
    block e2e.passed "Test Passed." "all well"
    echo "End testing: x"
} >"$work/Testing/Temporary/LastTest.log"
sh "$SRC/../skip_reasons.sh" "$work" >"$work/out" || fail "exit $?"
{
    echo "Why each skipped test was skipped (its output is in $work/Testing/Temporary/LastTest.log):"
    echo "  e2e.one: no pid namespace here"
    echo "  unit.Two: the list is full here"
} >"$work/expected"
expect_output "skip reasons" "$work/out" "$work/expected"
# While CTest (3.31) runs, its log has a temporary name.
mv "$work/Testing/Temporary/LastTest.log" "$work/Testing/Temporary/LastTest.log.tmp"
sh "$SRC/../skip_reasons.sh" "$work" >"$work/out" || fail "exit $?"
expect_output "skip reasons from the log being written" "$work/out" "$work/expected"
rm "$work/Testing/Temporary/LastTest.log.tmp"
sh "$SRC/../skip_reasons.sh" "$work" >"$work/out" || fail "exit $? without a log"
[ -s "$work/out" ] && fail "output without a log: $(cat "$work/out")"
exit 0
