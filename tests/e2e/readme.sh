#!/usr/bin/env bash
# The README's main-job command, as written there, from the source tree.
source "$(dirname "$0")/lib.sh"
top=$(cd "$SRC/../.." && pwd)
line=$(grep -m1 'build/bin/pilot16 examples/demo.rexx' "$top/README.md") || fail "no demo command in the README"
command=${line#*cmake --build build * && }
[ "$command" != "$line" ] || fail "unexpected demo line: $line"
# Run it against this build directory instead of ./build.
command=${command//build\//$(realpath --relative-to="$top" "$BUILD")/}
( cd "$top" && close_stray_fds && eval "$command" ) >"$work/out" 2>"$work/err" || fail "demo: exit $?: $(cat "$work/err")"
for want in 'wren32: readme.txt with \*.bak gives readme.bak' '^wren16: ' '^REXXDUMP complete, total variables = 3$'; do
    grep -q "$want" "$work/out" || fail "demo output lacks $want: $(cat "$work/out")"
done
[ -s "$work/err" ] && fail "demo wrote to standard error: $(cat "$work/err")"
# Every build the README, the scripts and CI run is bounded: a bare -j
# is an unbounded make -j under Makefiles, one compiler for every file.
unbounded=$(cd "$top" && grep -nE 'cmake --build .*-j( |$|&)' README.md .ci/run scripts/*.sh \
                packaging/*.sh tests/fuzz/run.sh bench/*.sh)
[ -z "$unbounded" ] || fail "builds with no job count: $unbounded"
exit 0
