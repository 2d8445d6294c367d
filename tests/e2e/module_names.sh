#!/usr/bin/env bash
# The upper-case module names (WREN16, WREN32, HERON16, WRENLOAD) are links
# to the one file each, and load under each runner. LIBDIR may name an
# installed copy of the libraries.
source "$(dirname "$0")/lib.sh"
module_links "${LIBDIR:-$BUILD/lib}"
run_rexx "$work/out" "$work/err" "$SRC/module_names.rexx" "$$x$RANDOM" || fail "exit $?: $(cat "$work/err")"
cat >"$work/expected" <<EOT
WREN16 RXWILDCARD: added 0, answer readme.bak
WREN32 RXWILDCARD: added 0, answer readme.bak
WREN32 WRENTEST: added 0, answer 1
HERON16 REXXDUMP: added 0, answer 0
WRENLOAD: 0
EOT
expect_output "upper-case module names" "$work/out" "$work/expected"
[ -s "$work/err" ] && fail "standard error: $(cat "$work/err")"
exit 0
