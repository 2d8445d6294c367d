#!/usr/bin/env bash
# bench/run.sh: builds the suite, runs every benchmark side by side with
# what it is measured against, and writes bench/RESULTS.md.
#
# Each row runs its two commands in turn (A B A B ...) on one processor
# with bench/pair.cpp, which times nothing but fork, exec and wait; the
# wall-time ratio is the median of the ratios of the pairs. Instruction
# counts come from callgrind, which does not depend on the machine's
# load; where a row gives them, its verdict is taken from them.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/.." && pwd)
build="$top/build-bench"
runs=${BENCH_RUNS:-21}
cpu=$(( $(nproc) > 2 ? 2 : 0 ))

"$top/scripts/bootstrap.sh" oorexx
for tool in strace valgrind; do
    command -v "$tool" >/dev/null || { apt-get update -q && apt-get install -y -q "$tool"; } >/dev/null
done
oorexx=/opt/oorexx-5.3.0/bin/rexx
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null
g++ -O2 -std=c++20 "$here/pair.cpp" -o "$build/pair"
regutil=$(dirname "$(find /usr/lib -name libregutil.so | head -n 1)")
export LD_LIBRARY_PATH="$build/lib:$regutil:/opt/oorexx-5.3.0/lib"
m=$here/macros

sleepers=()
end_sleepers() {
    local pid
    for pid in "${sleepers[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    sleepers=()
}
trap end_sleepers EXIT
# extra N: N more processes than the machine had (on top of those started).
extra() {
    while [ ${#sleepers[@]} -lt "$1" ]; do sleep 3600 & sleepers+=($!); done
    sleep 1
}

pair() { "$build/pair" "$runs" "$cpu" -- "$@"; }
instructions() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
        sed -n 's/.*Collected : *//p'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.3f", a / b}'; }
verdict() {  # verdict RATIO HIGH
    awk -v r="$1" -v hi="$2" 'BEGIN {print (r <= hi) ? "met" : "missed"}'
}
rows=()
# row N EXTRA WHAT A-MS B-MS WALL-RATIO INSTRUCTION-RATIO GOAL HIGH: the
# verdict from the instruction ratio when there is one.
row() {
    local decisive=$6
    [ "$7" != — ] && decisive=$7
    rows+=("| $1 | $2 | $3 | $4 ms | $5 ms | $6 | $7 | $8 | $(verdict "$decisive" "$9") |")
}

# The rows that need no extra processes first: ending many processes keeps
# the machine busy for a while after.
echo "4: RXWILDCARD against WRENTEST" >&2
read -r a b r _ _ < <(pair regina "$m/wildcard.rexx" -- regina "$m/wrentest.rexx")
i=$(ratio "$(instructions regina "$m/wildcard.rexx")" "$(instructions regina "$m/wrentest.rexx")")
row 4 0 "100,000 \`RXWILDCARD('readme.txt', '*.bak')\`" "$a" "$b" "$r" "$i" "≤ 1.2 × 100,000 \`WRENTEST()\` (instructions)" 1.2

echo "5: WRENTEST against SysQueryProcess('PID')" >&2
read -r a b r _ _ < <(pair regina "$m/wrentest.rexx" -- regina "$m/sysqueryprocess.rexx")
i=$(ratio "$(instructions regina "$m/wrentest.rexx")" "$(instructions regina "$m/sysqueryprocess.rexx")")
row 5 0 "100,000 \`WRENTEST()\`" "$a" "$b" "$r" "$i" "≤ 1.0 × 100,000 \`SysQueryProcess('PID')\`" 1.0

echo "6: REXXDUMP against SysDumpVariables" >&2
read -r a b r _ _ < <(pair regina "$m/rexxdump.rexx" -- regina "$m/sysdump.rexx")
i=$(ratio "$(instructions regina "$m/rexxdump.rexx")" "$(instructions regina "$m/sysdump.rexx")")
row 6 0 "\`REXXDUMP\` of 100 variables, 1,000 times" "$a" "$b" "$r" "$i" "≤ 0.7 × \`SysDumpVariables\` of the same" 0.7

echo "7: pilot16 against regina" >&2
empty=$(realpath --relative-to=. "$m/empty.rexx")
read -r a b r _ _ < <(pair "$build/bin/pilot16" "$empty" -Lwren32,wren16,heron16 -- regina "$m/register.rexx")
i=$(ratio "$(instructions "$build/bin/pilot16" "$empty" -Lwren32,wren16,heron16)" "$(instructions regina "$m/register.rexx")")
row 7 0 "\`pilot16 -Lwren32,wren16,heron16\` running an empty macro" "$a" "$b" "$r" "$i" "≤ 1.05 × \`regina\` registering and calling one function of each" 1.05

echo "9: RXWILDCARD of a 1 MB name" >&2
read -r a b r _ _ < <(pair regina "$m/wildcard_1mb.rexx" -- regina "$m/wildcard.rexx")
rows+=("| 9 | 0 | one \`RXWILDCARD\` of a 1 MB name | $a ms | $b ms | $r | — | linear: against 100,000 calls of a 10-character name | reported |")

echo "10: rows 3 and 6 under ooRexx" >&2
read -r a b r _ _ < <(pair "$oorexx" "$m/tasklist.rexx" -- regina "$m/tasklist.rexx")
rows+=("| 10 | 0 | row 3's \`RXTASKLIST\` under ooRexx | $a ms | $b ms | $r | — | the same under Regina | reported |")
read -r a b r _ _ < <(pair "$oorexx" "$m/rexxdump.rexx" -- regina "$m/rexxdump.rexx")
rows+=("| 10 | 0 | row 6's \`REXXDUMP\` under ooRexx | $a ms | $b ms | $r | — | the same under Regina | reported |")

# Rows 1 to 3 at 0, 1,000 and 4,000 extra processes (4,000 reported).
calls=() dirs=()
for n in 0 1000 4000; do
    extra "$n"
    goal1="≤ 0.18 ×"; high1=0.18
    [ "$n" -gt 0 ] && { goal1="≤ 0.15 ×"; high1=0.15; }
    echo "1: sparrow against ps, $n extra" >&2
    # sparrow and ps need no library path: without one the loader looks in
    # fewer places.
    read -r a b r ka kb < <(env -u LD_LIBRARY_PATH "$build/pair" "$runs" "$cpu" -- \
        "$build/bin/sparrow" -- ps -e -o pid=,args=)
    if [ "$n" = 4000 ]; then
        rows+=("| 1 | $n | \`sparrow\` | $a ms | $b ms | $r | — | \`ps -e -o pid=,args=\` | reported |")
    else
        row 1 "$n" "\`sparrow\`" "$a" "$b" "$r" — "$goal1 \`ps -e -o pid=,args=\`" "$high1"
    fi
    if [ "$n" = 1000 ]; then
        kr=$(ratio "$ka" "$kb")
        rows+=("| 8 | $n | peak memory of \`sparrow\` | $ka KB | $kb KB | $kr | — | ≤ 0.3 × the peak of \`ps\` | $(verdict "$kr" 0.3) |")
    fi
    echo "2: system calls of sparrow, $n extra" >&2
    # One line a call; a pid directory is looked at when its command line is
    # opened (the 16-bit list stops once its 780 entries are full). The
    # fewest calls of three runs: a process passing by adds to one run.
    best=
    for _ in 1 2 3; do
        env -u LD_LIBRARY_PATH strace -f -o "$build/strace.txt" "$build/bin/sparrow" >/dev/null
        c=$(grep -cv -e '^[0-9]* *+++' -e '^[0-9]* *---' "$build/strace.txt")
        d=$(grep -c '/proc/[0-9]*/cmdline' "$build/strace.txt")
        if [ -z "$best" ] || [ "$c" -lt "$best" ]; then best=$c; looked=$d; fi
    done
    calls+=("$best")
    dirs+=("$looked")
    echo "3: RXTASKLIST against ps under address system, $n extra" >&2
    read -r a b r _ _ < <(pair regina "$m/tasklist.rexx" -- regina "$m/pslist.rexx")
    if [ "$n" = 4000 ]; then
        rows+=("| 3 | $n | one \`RXTASKLIST\` call in a macro | $a ms | $b ms | $r | — | one \`address system 'ps …' with output stem\` | reported |")
    else
        row 3 "$n" "one \`RXTASKLIST\` call in a macro" "$a" "$b" "$r" — "≤ 0.18 × one \`address system 'ps …' with output stem\`" 0.18
    fi
done
end_sleepers
# The calls that grow with the pid directories looked at, and those that
# do not (start-up), from the runs at 0 and 1,000 extra.
per=$(awk -v c0="${calls[0]}" -v c1="${calls[1]}" -v d0="${dirs[0]}" -v d1="${dirs[1]}" \
    'BEGIN {printf "%.2f", (c1 - c0) / (d1 - d0)}')
fixed=$(awk -v c0="${calls[0]}" -v d0="${dirs[0]}" -v p="$per" 'BEGIN {printf "%.0f", c0 - p * d0}')
ok=$(awk -v p="$per" -v f="$fixed" 'BEGIN {print (p <= 3.05 && f <= 60) ? "met" : "missed"}')
rows+=("| 2 | 0 / 1,000 / 4,000 | system calls of \`sparrow\` (\`strace -f\`) | ${calls[0]} / ${calls[1]} / ${calls[2]} calls | ${dirs[0]} / ${dirs[1]} / ${dirs[2]} pid directories looked at | $per per directory, $fixed fixed | — | ≤ 3.05 per directory looked at, ≤ 60 fixed | $ok |")

{
    echo "# Benchmark results"
    echo
    echo "Written by \`bench/run.sh\` on $(date -u '+%Y-%m-%d %H:%M UTC'). Each row runs its two"
    echo "commands in turn, $runs times each, on one processor; the wall-time ratio is the"
    echo "median of the ratios of the pairs. Instruction counts come from callgrind; where"
    echo "a row gives them, the verdict is taken from them."
    echo
    echo "- machine: $(nproc) cores, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1), Linux $(uname -r)"
    echo "- interpreters: $(regina -v 2>&1 | head -n 1); $("$oorexx" -v 2>&1 | head -n 1)"
    echo "- build: Release, in \`build-bench/\` of the checkout"
    echo
    echo "| # | extra processes | measured | A | B (against) | ratio (wall) | ratio (instructions) | goal | |"
    echo "|---|---|---|---|---|---|---|---|---|"
    printf '%s\n' "${rows[@]}" | sort -t '|' -k2,2n -s
    echo
    cat "$here/NOTES.md"
} >"$here/RESULTS.md"
cat "$here/RESULTS.md"
