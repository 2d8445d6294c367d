#!/usr/bin/env bash
# REXXDUMP under regina: options, control characters, the 101 limit, and
# the file it writes with -F: ("w" replaces what was there, -APP appends).
source "$(dirname "$0")/lib.sh"
# Relative: under pilot16 an argument that begins with "/" is a switch.
cd "$work"
file="dump.lst"
printf 'old data that "w" replaces\n' >"$file"
run_rexx "$work/out" "$work/err" "$SRC/dump.rexx" "$file"
expect_output "dump" "$work/out" "$SRC/dump.out"
printf '***REXXDUMP: Error opening REXXfile, file=/nonexistent/dir/x.lst\n' >"$work/err.expected"
expect_output "dump messages" "$work/err" "$work/err.expected"
printf 'X = "first"\nFILE = "%s"\nY = "second"\n' "$file" >"$work/file.expected"
expect_output "dump file" "$file" "$work/file.expected"
exit 0
