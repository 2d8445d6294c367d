#!/usr/bin/env bash
# The system-call table (platform/syscalls.h) holds only calls that some
# test or fuzzer replaces: a seam no test uses is code that nothing
# proves. Each entry must be assigned, as plat::Sys().NAME = ..., by a
# source under tests/.
source "$(dirname "$0")/lib.sh"
root=$(cd "$SRC/../.." && pwd)
table=$root/platform/syscalls.h
[ -f "$table" ] || fail "no $table"
# The members of struct SysCalls: "RESULT (*NAME)(ARGS);".
entries=$(sed -n '/^struct SysCalls {/,/^};/s/.*(\*\([a-z_0-9]*\))(.*/\1/p' "$table")
[ -n "$entries" ] || fail "no entries found in $table"
for entry in $entries; do
    grep -rqE "Sys\(\)\.$entry = " "$root/tests" ||
        fail "no test replaces the table's $entry: drop it from the table, or test what needs it"
done
exit 0
