#!/usr/bin/env bash
# REXXDUMP: options, control characters, the 101 limit, and the file it
# writes with -F: ("w" replaces what was there, -APP appends). ooRexx hands
# out the pool's variables in another order than Regina, and REXXDUMP keeps
# the pool's order: under ooRexx each call's lines are compared as a set,
# and the 101 of 150 that are written are checked for their form.
source "$(dirname "$0")/lib.sh"
# Relative: under pilot16 an argument that begins with "/" is a switch.
cd "$work"
file="dump.lst"
printf 'old data that "w" replaces\n' >"$file"
run_rexx "$work/out" "$work/err" "$SRC/dump.rexx" "$file"

# as_set FILE: each call's lines (up to the line with its result) sorted,
# and any V.n = "n" written as one form.
as_set() {
    sed -E 's/^V\.([0-9]+) = "\1"$/V.n = "n"/' "$1" | awk '
        / = / || !/: [0-9]+$/ { print | "LC_ALL=C sort"; next }
        { close("LC_ALL=C sort"); print }
        END { close("LC_ALL=C sort") }'
}
printf 'X = "first"\nFILE = "%s"\nY = "second"\n' "$file" >"$work/file.expected"
case $runner in
    oorexx | pilot16-oorexx)
        as_set "$SRC/dump.out" >"$work/out.expected"
        as_set "$work/out" >"$work/out.set"
        expect_output "dump" "$work/out.set" "$work/out.expected"
        as_set "$work/file.expected" >"$work/file.expected.set"
        as_set "$file" >"$work/file.set"
        expect_output "dump file" "$work/file.set" "$work/file.expected.set" ;;
    *)
        expect_output "dump" "$work/out" "$SRC/dump.out"
        expect_output "dump file" "$file" "$work/file.expected" ;;
esac
printf '***REXXDUMP: Error opening REXXfile, file=/nonexistent/dir/x.lst\n' >"$work/err.expected"
expect_output "dump messages" "$work/err" "$work/err.expected"
exit 0
