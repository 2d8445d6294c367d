#!/usr/bin/env bash
# REXXDUMP into a pipe whose reader has gone and past the file-size limit:
# the write error is reported, the macro goes on, the interpreter ends
# with status 0, and the result is the lines wholly written. What the
# host left in its standard output's buffer goes out first, in the dump,
# and the dump's messages go to standard error: neither may end the host
# by SIGPIPE or SIGXFSZ either.
source "$(dirname "$0")/lib.sh"
cd "$work"
# Under pilot16 on Regina, its report of a library that does not load
# waits in the stream until the dump. (The interpreters write their own
# text at once, and ooRexx writes out what waits as it starts.)
[ "$runner" = pilot16 ] && pilot16_libs=wren16,wren32,heron16,nosuchlib
message() { printf '***REXXDUMP: Error writing REXXfile, file=%s\n' "$1"; }

# expect_after CASE STATUS N: the macro ended well and its dump gave N.
expect_after() {
    [ "$2" = 0 ] || fail "$1: the interpreter ended with $(ending "$2")"
    [ "$(cat after.lst 2>/dev/null)" = "after the dump: $3" ] ||
        fail "$1: the macro did not go on with the result $3: '$(cat after.lst 2>/dev/null)'"
    rm -f after.lst
}

# into_gone_reader ERR: the macro, its standard output into a pipe whose
# reader has closed it (the macro starts once it has); stderr to ERR.
into_gone_reader() {
    rm -f gone
    {
        for _ in $(seq 500); do [ -e gone ] && break; sleep 0.01; done
        run_rexx /dev/stdout "$1" "$SRC/dump_unwritable.rexx"
    } | (exec 0<&-; : >gone; sleep 1)
    return "${PIPESTATUS[0]}"
}

into_gone_reader "$work/err"
expect_after "a reader gone" $? 0
message '<standard output>' >"$work/err.expected"
expect_output "a reader gone" "$work/err" "$work/err.expected"

# The message goes into the same pipe.
into_gone_reader /dev/stdout
expect_after "a reader gone, messages too" $? 0

# A file that may grow to 8 KB, written by the dump: as many lines as are
# whole in it.
run_wrapper=(bash -c 'ulimit -f 8 && exec "$@"' -)
run_rexx "$work/out" "$work/err" "$SRC/dump_unwritable.rexx" dump.lst
status=$?
[ "$(stat -c %s dump.lst)" = 8192 ] || fail "past the limit: dump.lst holds $(stat -c %s dump.lst) bytes"
expect_after "past the limit" "$status" "$(wc -l <dump.lst)"
message dump.lst >"$work/err.expected"
expect_output "past the limit" "$work/err" "$work/err.expected"

# Standard output already at the limit.
head -c 8192 /dev/zero >full.out
run_wrapper=(bash -c 'ulimit -f 8 && exec "${@:2}" >>"$1"' - "$work/full.out")
run_rexx /dev/null "$work/err" "$SRC/dump_unwritable.rexx"
expect_after "standard output at the limit" $? 0
message '<standard output>' >"$work/err.expected"
expect_output "standard output at the limit" "$work/err" "$work/err.expected"
exit 0
