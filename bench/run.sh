#!/usr/bin/env bash
# bench/run.sh: builds the suite, runs every benchmark side by side with
# what it is measured against, and writes bench/RESULTS.md. Each figure is
# a ratio of medians taken in the same run.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/.." && pwd)
build="$top/build-bench"
runs=${BENCH_RUNS:-15}
# Every timed command runs on the same core, so that both sides of a row
# see the same processor.
pin=(taskset -c "$(( $(nproc) > 2 ? 2 : 0 ))")

"$top/scripts/bootstrap.sh" oorexx
oorexx=/opt/oorexx-5.3.0/bin/rexx
for tool in strace valgrind ps; do
    pkg=$tool; [ "$tool" = ps ] && pkg=procps
    command -v "$tool" >/dev/null || { apt-get update -q && apt-get install -y -q "$pkg"; } >/dev/null
done
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null
regutil=$(dirname "$(find /usr/lib -name libregutil.so | head -n 1)")
export LD_LIBRARY_PATH="$build/lib:$regutil"

sleepers=()
cleanup() {
    for pid in "${sleepers[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
}
trap cleanup EXIT

# pair_ms RUNS A... -- B...: runs A and B in turn, RUNS times each, so that
# drift of the machine falls on both alike; prints the two medians in ms.
# A command that fails stops the benchmark: it measured nothing.
pair_ms() {
    local n=$1 i start end
    shift
    local a=() b=() ta=() tb=()
    while [ "$1" != -- ]; do a+=("$1"); shift; done
    shift
    b=("$@")
    for ((i = 0; i < n; i++)); do
        start=$(date +%s%N); "${pin[@]}" "${a[@]}" >/dev/null 2>&1 || { echo "failed: ${a[*]}" >&2; exit 1; }
        end=$(date +%s%N); ta+=($(( (end - start) / 1000 )))
        start=$(date +%s%N); "${pin[@]}" "${b[@]}" >/dev/null 2>&1 || { echo "failed: ${b[*]}" >&2; exit 1; }
        end=$(date +%s%N); tb+=($(( (end - start) / 1000 )))
    done
    printf '%s %s\n' "$(median "${ta[@]}")" "$(median "${tb[@]}")"
}
median() {
    printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {printf "%.2f", a[int((NR+1)/2)]/1000}'
}
# instructions COMMAND...: the instructions the command executes (callgrind),
# which do not depend on what else the machine is doing.
instructions() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
        sed -n 's/.*Collected : *//p'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.3f", a / b}'; }
verdict() {  # verdict RATIO LOW HIGH
    awk -v r="$1" -v lo="$2" -v hi="$3" 'BEGIN {print (r >= lo && r <= hi) ? "met" : "missed"}'
}

rows=()
# row N WHAT A-ms B-ms RATIO GOAL LOW HIGH [INSTRUCTION-RATIO]
row() {
    rows+=("| $1 | $2 | $3 ms | $4 ms | $5 | ${9:-—} | $6 | $(verdict "$5" "$7" "$8") |")
}

# The rows that need no extra processes come first: ending 1,000
# processes keeps the machine busy for a while after.
echo "4: RXWILDCARD against WRENTEST" >&2
read -r a b < <(pair_ms "$runs" regina "$here/macros/wildcard.rexx" -- regina "$here/macros/wrentest.rexx")
ia=$(instructions regina "$here/macros/wildcard.rexx")
ib=$(instructions regina "$here/macros/wrentest.rexx")
row 4 "100,000 calls of \`RXWILDCARD('readme.txt', '*.bak')\`" "$a" "$b" "$(ratio "$a" "$b")" "≤ 1.3 × 100,000 \`WRENTEST()\`" 0 1.3 "$(ratio "$ia" "$ib")"

echo "9: RXWILDCARD of a 1 MB name" >&2
read -r a b < <(pair_ms "$runs" regina "$here/macros/wildcard_1mb.rexx" -- regina "$here/macros/wildcard.rexx")
rows+=("| 9 | one \`RXWILDCARD\` of a 1 MB name (\`copies('a.', 524288)\` with \`copies('.', 524288)\`) | $a ms | $b ms | $(ratio "$a" "$b") | — | linear in the name: reported | reported |")

echo "5: WRENTEST against SysUtilVersion" >&2
read -r a b < <(pair_ms "$runs" regina "$here/macros/wrentest.rexx" -- regina "$here/macros/sysutilversion.rexx")
ia=$ib
ib=$(instructions regina "$here/macros/sysutilversion.rexx")
row 5 "100,000 calls of \`WRENTEST()\`" "$a" "$b" "$(ratio "$a" "$b")" "≤ 1.1 × 100,000 \`SysUtilVersion()\`" 0 1.1 "$(ratio "$ia" "$ib")"

echo "6: REXXDUMP against SysDumpVariables" >&2
read -r a b < <(pair_ms "$runs" regina "$here/macros/rexxdump.rexx" -- regina "$here/macros/sysdump.rexx")
ia=$(instructions regina "$here/macros/rexxdump.rexx")
ib=$(instructions regina "$here/macros/sysdump.rexx")
row 6 "\`REXXDUMP\` of 100 variables, 1,000 times" "$a" "$b" "$(ratio "$a" "$b")" "≤ 1.0 × \`SysDumpVariables\`" 0 1.0 "$(ratio "$ia" "$ib")"

echo "10: RXTASKLIST and REXXDUMP under ooRexx against Regina" >&2
read -r a b < <(pair_ms "$runs" "$oorexx" "$here/macros/tasklist.rexx" -- regina "$here/macros/tasklist.rexx")
rows+=("| 10 | \`RXTASKLIST\` from a macro, 20 calls, under ooRexx | $a ms | $b ms | $(ratio "$a" "$b") | — | the same under Regina: reported | reported |")
read -r a b < <(pair_ms "$runs" "$oorexx" "$here/macros/rexxdump.rexx" -- regina "$here/macros/rexxdump.rexx")
rows+=("| 10 | \`REXXDUMP\` of 100 variables, 1,000 times, under ooRexx | $a ms | $b ms | $(ratio "$a" "$b") | — | the same under Regina: reported | reported |")

echo "7: pilot16 against regina" >&2
cpu=$(realpath --relative-to=. "$here/macros/cpu.rexx")
read -r a b < <(pair_ms "$runs" "$build/bin/pilot16" "$cpu" -- regina "$here/macros/cpu.rexx")
ia=$(instructions "$build/bin/pilot16" "$cpu")
ib=$(instructions regina "$here/macros/cpu.rexx")
row 7 "\`pilot16\` running a CPU-bound macro" "$a" "$b" "$(ratio "$a" "$b")" "0.95–1.05 × \`regina\`" 0.95 1.05 "$(ratio "$ia" "$ib")"

echo "starting 1000 processes" >&2
for _ in $(seq 1000); do sleep 900 & sleepers+=($!); done
sleep 1

echo "1: sparrow against ps" >&2
read -r a b < <(pair_ms "$runs" "$build/bin/sparrow" -- ps -e -o pid=,args=)
row 1 "\`sparrow\`, 1,000 extra processes" "$a" "$b" "$(ratio "$a" "$b")" "≤ 0.3 × \`ps -e -o pid=,args=\`" 0 0.3

echo "2: system calls per listed process" >&2
strace -c -f -o "$build/strace.txt" "$build/bin/sparrow" >"$build/sparrow.out"
listed=$(wc -l <"$build/sparrow.out")
calls=$(awk '$NF == "total" {print $4}' "$build/strace.txt")
per=$(awk -v c="$calls" -v l="$listed" 'BEGIN {printf "%.2f", c / l}')
rows+=("| 2 | system calls per listed process (\`strace -c -f sparrow\`) | $calls calls | $listed listed | $per per process | — | ≤ 4 per process | $(verdict "$per" 0 4) |")

echo "3: RXTASKLIST against ps under address system" >&2
read -r a b < <(pair_ms "$runs" regina "$here/macros/tasklist.rexx" -- regina "$here/macros/pslist.rexx")
row 3 "\`RXTASKLIST\` from a macro, 20 calls" "$a" "$b" "$(ratio "$a" "$b")" "≤ 0.25 × \`address system 'ps …' with output stem\`" 0 0.25

cleanup
sleepers=()

{
    echo "# Benchmark results"
    echo
    echo "Written by \`bench/run.sh\` on $(date -u '+%Y-%m-%d %H:%M UTC'). Wall times are medians of"
    echo "$runs runs each, both sides of a row run in turn on one core; instruction counts"
    echo "come from callgrind, which does not depend on the machine's load."
    echo
    echo "- machine: $(nproc) cores, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1), Linux $(uname -r)"
    echo "- interpreters: $(regina -v 2>&1 | head -n 1); $("$oorexx" -v 2>&1 | head -n 1)"
    echo "- build: Release, in \`build-bench/\` of the checkout"
    echo
    echo "| # | what | measured | against | ratio (wall) | ratio (instructions) | goal | |"
    echo "|---|---|---|---|---|---|---|---|"
    printf '%s\n' "${rows[@]}" | sort -t '|' -k2,2n
    echo
    cat "$here/NOTES.md"
} >"$here/RESULTS.md"
cat "$here/RESULTS.md"
