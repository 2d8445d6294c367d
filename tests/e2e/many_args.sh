#!/usr/bin/env bash
# many_args.sh LIB: an argument count is never narrowed. ooRexx passes it
# in a full word: RXKILLPROCESS and RXSETFH with 65,537 arguments answer
# as for a wrong count (13, 87) and end nothing, and REXXDUMP reads all of
# its 40,001 arguments (its -F: file and include pattern). Where the
# interpreter cannot make such a call (Regina holds a clause to 1,024
# characters), the test ends as skipped, saying so.
source "$(dirname "$0")/lib.sh"
lib=$1

own sleep 300; target=$last_owned
fixed_handle_limit
( cd "$work" && run_rexx "$work/out" "$work/err" "$SRC/many_args.rexx" "$lib" "$target" dump.lst ) ||
    fail "exit $?: $(cat "$work/err")"
if grep -q '^no such call here' "$work/out"; then
    echo "skipped: this interpreter cannot make a call with more arguments than 16 bits count: $(sed "s/^no such call here: //" "$work/out")"
    exit 77
fi
printf 'RXKILLPROCESS: 13\nRXSETFH: 87\nREXXDUMP: 1\n' >"$work/expected"
expect_output "many arguments, $lib" "$work/out" "$work/expected"
kill -0 "$target" 2>/dev/null || fail "RXKILLPROCESS with 65,537 arguments ended the target"
printf 'V = "seen"\n' >"$work/expected"
expect_output "REXXDUMP's -F: file" "$work/dump.lst" "$work/expected"
exit 0
