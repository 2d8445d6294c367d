#!/usr/bin/env bash
# A write past the file system's largest file fails with EFBIG and raises
# no signal of its own; a SIGXFSZ that another process sends at that
# moment is not the write's, and acts as it would have without the
# library: by default it ends the host. (libforeignsignal.so sends it
# then, every time.) Without it, the dump reports the write error and the
# macro goes on.
source "$(dirname "$0")/lib.sh"
cd "$work"
# A file as large as the file system allows: the largest size truncate
# takes, found by halving.
low=0 high=$(( (1 << 62) - 1 + (1 << 62) ))
while [ "$low" -lt "$high" ]; do
    mid=$(( low + (high - low) / 2 + 1 ))
    if truncate -s "$mid" full.lst 2>/dev/null; then low=$mid; else high=$((mid - 1)); fi
done
truncate -s "$low" full.lst || fail "no file of $low bytes"
size=$(stat -c %s full.lst)

run_rexx "$work/out" "$work/err" "$SRC/foreign_signal.rexx" full.lst
status=$?
[ "$status" = 0 ] || fail "past the largest file: the interpreter ended with $(ending "$status")"
[ "$(cat after.lst 2>/dev/null)" = "after the dump: 0" ] ||
    fail "past the largest file: the macro did not go on with 0: '$(cat after.lst 2>/dev/null)'"
printf '***REXXDUMP: Error writing REXXfile, file=full.lst\n' >"$work/err.expected"
expect_output "past the largest file" "$work/err" "$work/err.expected"
rm -f after.lst

run_wrapper=(env LD_PRELOAD="$BUILD/testlib/libforeignsignal.so")
run_rexx "$work/out" "$work/err" "$SRC/foreign_signal.rexx" full.lst
status=$?
[ "$status" = $((128 + $(kill -l XFSZ))) ] ||
    fail "a SIGXFSZ sent by another process: the interpreter ended with $(ending "$status")"
[ -e after.lst ] && fail "a SIGXFSZ sent by another process: the macro went on: $(cat after.lst)"
[ "$(stat -c %s full.lst)" = "$size" ] || fail "full.lst grew"
exit 0
