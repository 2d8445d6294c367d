#!/usr/bin/env bash
# The system-call table (platform/syscalls.h) holds only calls that some
# test or fuzzer replaces: a seam no test uses is code that nothing
# proves. Each entry must be assigned, as plat::Sys().NAME = ..., by a
# source under tests/.
source "$(dirname "$0")/lib.sh"
root=$(cd "$SRC/../.." && pwd)
table=$root/platform/syscalls.h
[ -f "$table" ] || fail "no $table"
# The members of struct SysCalls, each "RESULT (*NAME)(ARGS);": a member
# line of any other form is one this check cannot read, and fails it.
members=$(sed -n '/^struct SysCalls {/,/^};/p' "$table" | sed '1d;$d' | sed -E 's://.*$::' | grep -v '^[[:space:]]*$')
[ -n "$members" ] || fail "no entries found in $table"
odd=$(grep -vE '^[[:space:]]*[^()]+\(\*[a-z_0-9]+\)\(.*\);[[:space:]]*$' <<<"$members" || true)
[ -z "$odd" ] || fail "a member of the table this check cannot read: $odd"
entries=$(sed -E 's/.*\(\*([a-z_0-9]+)\)\(.*/\1/' <<<"$members")
# What the tests assign, comments left out.
assigned=$(find "$root/tests" -name '*.cpp' -o -name '*.h' | xargs sed -E 's://.*$::' |
           grep -oE 'Sys\(\)\.[a-z_0-9]+ = ' | sort -u)
for entry in $entries; do
    grep -qxF "Sys().$entry = " <<<"$assigned" ||
        fail "no test replaces the table's $entry: drop it from the table, or test what needs it"
done
exit 0
