#!/usr/bin/env bash
# The manual pages render without a warning.
source "$(dirname "$0")/lib.sh"
for page in "$SRC"/../../man/*.[13]; do
    out=$(mandoc -T lint -W warning "$page" 2>&1) || fail "$(basename "$page"): $out"
    [ -z "$out" ] || fail "$(basename "$page"): $out"
done
exit 0
