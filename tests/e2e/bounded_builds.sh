#!/usr/bin/env bash
# Every build the documents, the scripts and CI run is bounded: a bare -j
# is an unbounded make -j under Makefiles, one compiler for every file.
source "$(dirname "$0")/lib.sh"
top=$(cd "$SRC/../.." && pwd)
unbounded=$(cd "$top" && grep -nE 'cmake --build .*-j( |$|&|\))' README.md docs/*.md .ci/run \
                scripts/*.sh packaging/*.sh tests/fuzz/run.sh bench/*.sh)
[ -z "$unbounded" ] || fail "builds with no job count: $unbounded"
exit 0
