#!/usr/bin/env bash
# tests/fuzz/run.sh SECONDS: builds the fuzz targets with clang and runs each
# for SECONDS (all at once, one core each), starting from the seeds in
# corpus/. Prints each target's executions; exits non-zero on any crash,
# leak or sanitizer report. Findings are left in build-fuzz/findings/.
set -euo pipefail
seconds=${1:-30}
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
build="$top/build-fuzz"
targets=(editname render parsearg platform wren16 wren32 heron16)

CXX=clang++ cmake -S "$top" -B "$build" -DWREN_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]/#/fuzz_}" >/dev/null

findings="$build/findings"
rm -rf "$findings"
mkdir -p "$findings"
pids=()
for t in "${targets[@]}"; do
    mkdir -p "$findings/$t/corpus"
    cp "$here/corpus/$t/"* "$findings/$t/corpus/"
    # The entries write to standard output and error: close both.
    ( cd "$findings/$t" && exec "$build/fuzz/fuzz_$t" -max_total_time="$seconds" \
        -close_fd_mask=3 -print_final_stats=1 -timeout=10 "$findings/$t/corpus" ) \
        >"$findings/$t/log" 2>&1 &
    pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
    t=${targets[$i]}
    if ! wait "${pids[$i]}"; then
        status=1
        echo "fuzz_$t: FAILED; the end of its log:" >&2
        tail -n 40 "$findings/$t/log" >&2
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$findings/$t/log")
    echo "fuzz_$t: ${runs:-0} executions in ${seconds}s"
done
exit $status
