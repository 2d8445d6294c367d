#!/usr/bin/env bash
# bench/run.sh: builds the suite, runs every benchmark side by side with
# what it is measured against, and writes bench/RESULTS.md.
#
# Each row runs its two commands in turn (A B A B ...) on one processor
# with bench/pair.cpp, which times nothing but fork, exec and wait; the
# wall-time ratio is the median of the ratios of the pairs, and verdicts
# are taken from it. Beside it a row shows what A and B produced (lines,
# bytes, variables set), so that equal work can be seen, and where it
# matters the system calls each made and the instructions it executed
# (callgrind): they explain a wall time, but a system call costs far more
# than its few user-space instructions, so they decide nothing alone.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/.." && pwd)
build="$top/build-bench"
runs=${BENCH_RUNS:-21}
cpu=$(( $(nproc) > 2 ? 2 : 0 ))
# Rows 1 to 3 run at these extra processes; the last level is row 12's.
levels=(0 1000 10000)
# Row 11 under ooRexx: the ratios before the libraries lost their C++
# runtime (the middle of six runs of 63 pairs here, 2026-12-23), which a
# later run must not exceed by more than 5 %: over those runs they moved
# from 1.018 to 1.049 and from 1.027 to 1.077 with the machine's load.
# Empty: a run records them.
oorexx_before_wren32=1.042
oorexx_before_heron16=1.036

load_start=$(cut -d ' ' -f 1 /proc/loadavg)
"$top/scripts/bootstrap.sh" oorexx
for tool in strace valgrind; do
    command -v "$tool" >/dev/null || { apt-get update -q && apt-get install -y -q "$tool"; } >/dev/null
done
oorexx=/opt/oorexx-5.3.0/bin/rexx
# A build directory made by an earlier run keeps the generator it has.
generator=()
[ -f "$build/CMakeCache.txt" ] || generator=(-G Ninja)
cmake -S "$top" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j8 >/dev/null
g++ -O2 -std=c++20 "$here/pair.cpp" -o "$build/pair"
cc -O2 -std=c11 -rdynamic "$here/list32.c" -o "$build/list32"
regutil=$(dirname "$(find /usr/lib -name libregutil.so -print -quit)")
export LD_LIBRARY_PATH="$build/lib:$regutil:/opt/oorexx-5.3.0/lib"
m=$here/macros
# ps of the processes sparrow and RXTASKLIST list: none of the kernel's
# threads (kthreadd, pid 2, and its children).
ps_same=(ps --ppid 2 -p 2 --deselect -o pid=,args=)
list32=("$build/list32" "$build/lib/libwren32.so")
# sparrow, list32 and ps run without the library path: without one the
# loader looks in fewer places.
plain=(env -u LD_LIBRARY_PATH)
# Regina's `address system` closes every descriptor up to the limit in its
# child; Debian's default limit, for the rows that use it.
limited=(bash -c 'ulimit -n 1024 && exec "$@"' limited)

# perf counts system calls at their entry without slowing them; strace,
# the fallback, stops the process at each.
have_perf=
perf stat -x, -o /dev/null -e raw_syscalls:sys_enter true >/dev/null 2>&1 && have_perf=1

sleepers=()
end_sleepers() {
    [ ${#sleepers[@]} -eq 0 ] || kill "${sleepers[@]}" 2>/dev/null || true
    wait 2>/dev/null || true
    sleepers=()
}
trap end_sleepers EXIT
# Interrupted, the script still ends the processes it started.
trap "exit 130" INT TERM
# extra N: N more processes than the machine had (on top of those started).
extra() {
    while [ ${#sleepers[@]} -lt "$1" ]; do sleep 3600 & sleepers+=($!); done
    sleep 1
}
# cannot_start N: empty when N more processes fit this machine, else why not.
cannot_start() {
    local n=$1 threads pidmax nproc kb
    threads=$(awk '{split($4, t, "/"); print t[2]}' /proc/loadavg)
    pidmax=$(cat /proc/sys/kernel/pid_max)
    nproc=$(ulimit -u)
    kb=$(sed -n 's/^MemAvailable: *\([0-9]*\).*/\1/p' /proc/meminfo)
    if [ "$nproc" != unlimited ] && [ $((threads + n + 100)) -gt "$nproc" ]; then
        echo "ulimit -u is $nproc with $threads threads running"
    elif [ $((threads + n + 100)) -gt "$pidmax" ]; then
        echo "pid_max is $pidmax with $threads threads running"
    elif [ $((n * 400)) -gt $((kb / 2)) ]; then
        echo "$kb KB of memory available, some $((n * 400)) KB needed"
    fi
}
# processes: how many processes ps of the same processes lists.
processes() { "${plain[@]}" "${ps_same[@]}" | wc -l; }

# What every measured command runs under (set by compare while it runs).
prefix=()
instructions() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
        sed -n 's/.*Collected : *//p'
}
# calls "NAME..." CMD...: the system calls CMD and its children made, and
# of them those named: "200265 (getpid 100002, getppid 100001)".
calls() {
    local names=$1 events=raw_syscalls:sys_enter name
    shift
    # Both tools' reports as lines "NAME COUNT", "total" for all.
    if [ -n "$have_perf" ]; then
        for name in $names; do events+=",syscalls:sys_enter_$name"; done
        "${prefix[@]}" perf stat -x, -o "$build/calls.txt" -e "$events" "$@" >/dev/null 2>&1
        awk -F, '/^[0-9]/ {sub("^syscalls:sys_enter_", "", $3); sub("^raw_syscalls:sys_enter$", "total", $3)
                           print $3, $1}' "$build/calls.txt"
    else
        "${prefix[@]}" strace -f -c -o "$build/calls.txt" "$@" >/dev/null 2>&1
        awk '$4 ~ /^[0-9]+$/ {print $NF, $4}' "$build/calls.txt"
    fi | awk -v names="$names" '{n[$1] = $2}
        END {
            printf "%d", n["total"]
            for (i = 1; i <= split(names, w, " "); ++i)
                s = s (i > 1 ? ", " : "") w[i] " " (n[w[i]] + 0)
            if (s != "") printf " (%s)", s
        }'
}
# produced CMD...: what CMD writes to standard output.
produced() {
    "${prefix[@]}" "$@" 2>/dev/null | wc -lc | awk '{printf "%d lines, %d bytes", $1, $2}'
}
# compare [-i] NAMES A... -- B...: runs A and B in pairs and sets a and b
# (median ms), r (wall ratio), ka and kb (peak KB), ca and cb (system calls,
# and of them those in NAMES), pa and pb (their output), and i (the
# instruction ratio with -i, else —).
compare() {
    local counted=
    [ "$1" = -i ] && { counted=1; shift; }
    local names=$1
    shift
    local -a one=() two=()
    while [ "$1" != -- ]; do one+=("$1"); shift; done
    shift
    two=("$@")
    read -r a b r ka kb < <("${prefix[@]}" "$build/pair" "$runs" "$cpu" -- "${one[@]}" -- "${two[@]}")
    ca=$(calls "$names" "${one[@]}")
    cb=$(calls "$names" "${two[@]}")
    pa=$(produced "${one[@]}")
    pb=$(produced "${two[@]}")
    i=—
    [ -z "$counted" ] || i=$(ratio "$(instructions "${one[@]}")" "$(instructions "${two[@]}")")
}
# relocations CMD...: the symbol lookups of CMD's process over its life,
# those of the libraries it loaded on the way included; those of its
# start-up where it leaves without the loader's report at exit (ps).
relocations() {
    LD_DEBUG=statistics "$@" 2>&1 >/dev/null | awk '
        /final number of relocations:/ {final = $NF}
        / number of relocations:/ && !/final/ {start = $NF}
        END {print (final != "" ? final : start " (start-up)")}'
}
needed() { readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | paste -sd ' ' | sed 's/ /, /g'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.3f", a / b}'; }
verdict() {  # verdict RATIO HIGH
    awk -v r="$1" -v hi="$2" 'BEGIN {print (r <= hi) ? "met" : "missed"}'
}
rows=()
# line N EXTRA WHAT A B WALL INSTRUCTIONS CALLS PRODUCED GOAL VERDICT
line() { rows+=("| $1 | $2 | $3 | $4 | $5 | $6 | $7 | $8 | $9 | ${10} | ${11} |"); }

# The rows that need no extra processes first: ending many processes keeps
# the machine busy for a while after.
echo "4: RXWILDCARD against WRENTEST" >&2
compare -i "getpid getppid" regina "$m/wildcard.rexx" -- regina "$m/wrentest.rexx"
line 4 0 "100,000 \`RXWILDCARD('readme.txt', '*.bak')\`, the last result said" "$a ms" "$b ms" \
    "$r" "$i" "$ca / $cb" "$pa / $pb" "≤ 1.2 × 100,000 \`WRENTEST()\`" "$(verdict "$r" 1.2)"

echo "5: WRENTEST against SysQueryProcess('PID')" >&2
compare -i "getpid getppid" regina "$m/wrentest.rexx" -- regina "$m/sysqueryprocess.rexx"
line 5 0 "100,000 \`WRENTEST()\`, the last result said" "$a ms" "$b ms" "$r" "$i" "$ca / $cb" \
    "$pa / $pb" "≤ 1.0 × 100,000 \`SysQueryProcess('PID')\`" "$(verdict "$r" 1.0)"

echo "6: REXXDUMP against SysDumpVariables" >&2
compare -i "write" regina "$m/rexxdump.rexx" -- regina "$m/sysdump.rexx"
line 6 0 "\`REXXDUMP\` of 100 variables, 1,000 times, to \`/dev/null\`" "$a ms" "$b ms" "$r" "$i" \
    "$ca / $cb" "$pa / $pb" "≤ 0.55 × \`SysDumpVariables\` of the same" "$(verdict "$r" 0.55)"

echo "7: pilot16 against regina" >&2
empty=$(realpath --relative-to=. "$m/empty.rexx")
compare -i "" "$build/bin/pilot16" "$empty" -Lwren32,wren16,heron16 -- regina "$m/register.rexx"
line 7 0 "\`pilot16 -Lwren32,wren16,heron16\` running an empty macro" "$a ms" "$b ms" "$r" "$i" \
    "$ca / $cb" "$pa / $pb" \
    "≤ 1.05 × \`regina\` registering and calling one function of each (instructions)" \
    "$(verdict "$i" 1.05)"

echo "9: RXWILDCARD of a 1 MB name" >&2
compare "" regina "$m/wildcard_1mb.rexx" -- regina "$m/wildcard.rexx"
line 9 0 "one \`RXWILDCARD\` of a 1 MB name" "$a ms" "$b ms" "$r" "$i" "$ca / $cb" "$pa / $pb" \
    "linear: against 100,000 calls of a 10-character name" reported

echo "10: rows 3 and 6 under ooRexx" >&2
compare "" "$oorexx" "$m/tasklist.rexx" -- regina "$m/tasklist.rexx"
line 10 0 "row 3's \`RXTASKLIST\` under ooRexx" "$a ms" "$b ms" "$r" "$i" "$ca / $cb" "$pa / $pb" \
    "the same under Regina" reported
compare "" "$oorexx" "$m/rexxdump.rexx" -- regina "$m/rexxdump.rexx"
line 10 0 "row 6's \`REXXDUMP\` under ooRexx" "$a ms" "$b ms" "$r" "$i" "$ca / $cb" "$pa / $pb" \
    "the same under Regina" reported

# Registering and a first call: mostly the loading of the library, which a
# short macro pays in full. More pairs: the goal is close to 1.
echo "11: registering and a first call" >&2
empty_regina=$(relocations regina "$m/empty.rexx")
empty_oorexx=$(relocations "$oorexx" "$m/empty.rexx")
saved_runs=$runs
runs=$((3 * runs))
# load_row INTERPRETER NAME A-MACRO B-MACRO GOAL VERDICT-HIGH: B's function is
# the interpreter's own equivalent of A's.
load_row() {
    local interpreter=$1 what=$2 ra rb
    compare "" "$interpreter" "$m/$3.rexx" -- "$interpreter" "$m/$4.rexx"
    ra=$(relocations "$interpreter" "$m/$3.rexx")
    rb=$(relocations "$interpreter" "$m/$4.rexx")
    local v=reported
    [ -z "$6" ] || v=$(verdict "$r" "$6")
    line 11 0 "$what" "$a ms" "$b ms" "$r" "$i" \
        "$ca, $ra relocations / $cb, $rb relocations" \
        "$pa / $pb" "$5" "$v"
}
load_row regina "Regina: registering \`wren32\` and calling \`WRENTEST\` once" \
    once_wrentest once_sysqueryprocess "≤ 1.05 × regutil's \`SysQueryProcess('PID')\` the same" 1.05
load_row regina "Regina: registering \`heron16\` and \`REXXDUMP\` of 10 variables once" \
    once_rexxdump once_sysdump "≤ 1.05 × regutil's \`SysDumpVariables\` the same" 1.05
# ooRexx: its own functions are built in, so B registers nothing; the
# figure to keep is the ratio as it stood before.
oorexx_goal() {
    if [ -n "$1" ]; then
        echo "no slower than before: ≤ $1 × ooRexx's own \`$2\`, 5 % for noise"
    else
        echo "no slower than today: this run's figure, against ooRexx's own \`$2\`"
    fi
}
oorexx_high() { [ -z "$1" ] || awk -v t="$1" 'BEGIN {printf "%.3f", t * 1.05}'; }
load_row "$oorexx" "ooRexx: registering \`wren32\` and calling \`WRENTEST\` once" \
    once_wrentest once_sysqueryprocess_oorexx \
    "$(oorexx_goal "$oorexx_before_wren32" "SysQueryProcess('PID')")" \
    "$(oorexx_high "$oorexx_before_wren32")"
load_row "$oorexx" "ooRexx: registering \`heron16\` and \`REXXDUMP\` of 10 variables once" \
    once_rexxdump once_sysdump_oorexx \
    "$(oorexx_goal "$oorexx_before_heron16" "SysDumpVariables")" \
    "$(oorexx_high "$oorexx_before_heron16")"
runs=$saved_runs

# What each library brings into the process, and the symbol lookups the
# process makes with it: a macro registering one function of it and
# calling it once, against an empty macro.
loads=()
load_line() {  # load_line LIBRARY-FILE MACRO [OOREXX-MACRO]
    local reg oo=—
    reg=$(relocations regina "$m/$2.rexx")
    [ -z "${3:-}" ] || oo=$(relocations "$oorexx" "$m/$3.rexx")
    local ooplus=—
    [ "$oo" = — ] || ooplus="$oo (+$((oo - empty_oorexx)))"
    loads+=("| \`$(basename "$1")\` | $(needed "$1") | $reg (+$((reg - empty_regina))) | $ooplus |")
}
load_line "$build/lib/libwren32.so" once_wrentest once_wrentest
load_line "$build/lib/libwren16.so" once_wildcard16 once_wildcard16
load_line "$build/lib/libheron16.so" once_rexxdump once_rexxdump
load_line "$regutil/libregutil.so" once_sysqueryprocess
sparrow_needed=$(needed "$build/bin/sparrow")
sparrow_relocations=$(relocations "${plain[@]}" "$build/bin/sparrow")
ps_needed=$(needed "$(command -v ps)")
ps_relocations=$(relocations "${plain[@]}" "${ps_same[@]}")

# Rows 1 to 3 at each level of extra processes.
syscalls_at=() dirs_at=() dents_at=() skipped=()
for n in "${levels[@]}"; do
    why=$(cannot_start "$n")
    if [ -n "$why" ]; then
        skipped+=("$n: not run, $why")
        continue
    fi
    extra "$n"
    total=$(processes)
    echo "1: sparrow against ps, $n extra ($total processes)" >&2
    prefix=("${plain[@]}")
    # At 0 extra the goal is close to the ratio: more pairs, as in row 11.
    [ "$n" = 0 ] && runs=$((3 * saved_runs))
    compare "" "$build/bin/sparrow" -- "${ps_same[@]}"
    runs=$saved_runs
    shown=$("${plain[@]}" "$build/bin/sparrow" | wc -l)
    sparrow_ms=$a
    if [ "$n" = 0 ]; then
        line 1 0 "\`sparrow\` ($total processes on the machine)" "$a ms" "$b ms" "$r" "$i" "$ca / $cb" "$pa / $pb" \
            "≤ 0.16 × \`ps\` of the same processes" "$(verdict "$r" 0.16)"
        kr=$(ratio "$ka" "$kb")
        line 8 0 "peak memory of \`sparrow\`" "$ka KB" "$kb KB" "$kr" — — "$pa / $pb" \
            "≤ 0.25 × the peak of \`ps\` of the same processes" "$(verdict "$kr" 0.25)"
    else
        label=1 goal=reported
        [ "$n" = 1000 ] || label=12
        line "$label" "$n" "\`sparrow\`: lists $shown of $total processes (the 16-bit block holds 780)" \
            "$a ms" "$b ms" "$r" "$i" "$ca / $cb" "$pa / $pb" \
            "\`ps\` of all of them; not the same work, so no verdict" "$goal"
        if [ "$n" = 1000 ]; then
            kr=$(ratio "$ka" "$kb")
            line 8 "$n" "peak memory of \`sparrow\` (16-bit list: $shown of $total)" "$ka KB" "$kb KB" "$kr" \
                — — "$pa / $pb" "≤ 0.3 × the peak of \`ps\` (the earlier goal)" "$(verdict "$kr" 0.3)"
        fi
        compare "" "${list32[@]}" -- "${ps_same[@]}"
        if [ "$n" = 1000 ]; then
            line 1 "$n" "the 32-bit list: \`RXTASKLIST\` of \`wren32\`, loaded and printed by bench/list32.c" \
                "$a ms" "$b ms" "$r" "$i" "$ca / $cb" "$pa / $pb" \
                "≤ 0.15 × \`ps\` of the same processes" "$(verdict "$r" 0.15)"
        else
            line 12 "$n" "the 32-bit list (as in row 1 at 1,000)" "$a ms" "$b ms" "$r" "$i" \
                "$ca / $cb" "$pa / $pb" "\`ps\` of the same processes" reported
        fi
    fi

    echo "2: system calls of sparrow, $n extra" >&2
    # One line a call; a pid directory is looked at when its command line is
    # opened (the 16-bit list stops once its 780 entries are full). The
    # fewest calls of three runs: a process passing by adds to one run.
    best=
    for _ in 1 2 3; do
        "${plain[@]}" strace -f -o "$build/strace.txt" "$build/bin/sparrow" >/dev/null
        c=$(grep -cv -e '^[0-9]* *+++' -e '^[0-9]* *---' "$build/strace.txt")
        # The path as opened from / or from the /proc directory's descriptor.
        d=$(grep -cE '"(/proc/)?[0-9]+/cmdline"' "$build/strace.txt" || true)
        g=$(grep -c 'getdents64(' "$build/strace.txt" || true)
        if [ -z "$best" ] || [ "$c" -lt "$best" ]; then best=$c looked=$d dents=$g; fi
    done
    syscalls_at+=("$best") dirs_at+=("$looked") dents_at+=("$dents")
    if [ "$n" = 10000 ]; then
        echo "2: time sparrow spends reading /proc, $n extra" >&2
        if [ -n "$have_perf" ]; then
            # Samples of sparrow's stacks (the kernel's too): the share below
            # the getdents64 system call.
            "${plain[@]}" perf record -q -o "$build/perf.data" -F 20000 -g -- \
                "$build/pair" "$runs" "$cpu" -- "$build/bin/sparrow" -- true >/dev/null 2>&1
            share=$(perf report -i "$build/perf.data" --comm sparrow --stdio --children \
                --percentage relative --sort sym -g none 2>/dev/null |
                awk '!found && $3 == "[k]" && $4 ~ /sys_getdents64$/ {print $1; found = 1}')
            samples=$(perf report -i "$build/perf.data" --comm sparrow --stdio --no-children \
                --sort comm -n -g none 2>/dev/null | awk '!/^#/ && $3 == "sparrow" {print $2}')
            how="perf, $samples samples of $runs runs"
        else
            "${plain[@]}" strace -c -w -o "$build/calls.txt" "$build/bin/sparrow" >/dev/null
            share=$(awk '$NF == "getdents64" {print $1 "%"}' "$build/calls.txt")
            how="strace -c -w: share of the time in system calls, which strace inflates"
        fi
        rm -f "$build/perf.data"
        share_ms=$(awk -v s="${share%\%}" -v t="$sparrow_ms" 'BEGIN {printf "%.1f", s * t / 100}')
        line 2 "$n" "time \`sparrow\` spends reading \`/proc\` directories (in \`getdents64\`)" \
            "${share:-?} of $sparrow_ms ms: $share_ms ms" — — — \
            "$dents calls of \`getdents64\`, $looked pid directories looked at" — \
            "reported ($how)" reported
    fi

    echo "3: RXTASKLIST against ps under address system, $n extra" >&2
    prefix=("${limited[@]}")
    compare "" regina "$m/tasklist.rexx" -- regina "$m/pslist.rexx"
    la=$("${limited[@]}" regina "$m/tasklist.rexx" SHOW | wc -l)
    lb=$("${limited[@]}" regina "$m/pslist.rexx" SHOW | wc -l)
    made="$la entries, $((2 * la + 2)) variables set / $lb lines, $((lb + 1)) variables set"
    case $n in
        0) goal="≤ 0.22 ×" high=0.22 ;;
        1000) goal="≤ 0.17 ×" high=0.17 ;;
        *) goal="against" high= ;;
    esac
    line 3 "$n" "one \`RXTASKLIST\` call in a macro, at \`ulimit -n 1024\`" "$a ms" "$b ms" "$r" "$i" \
        "$ca / $cb" "$made" "$goal one \`address system '${ps_same[*]}' with output stem\`, the same limit" \
        "$([ -n "$high" ] && verdict "$r" "$high" || echo reported)"
    prefix=()
done
end_sleepers
# The calls that grow with the pid directories looked at, and those that
# do not (start-up), from the runs at 0 and 1,000 extra.
if [ ${#syscalls_at[@]} -ge 2 ]; then
    per=$(awk -v c0="${syscalls_at[0]}" -v c1="${syscalls_at[1]}" -v d0="${dirs_at[0]}" -v d1="${dirs_at[1]}" \
        'BEGIN {printf "%.2f", (c1 - c0) / (d1 - d0)}')
    fixed=$(awk -v c0="${syscalls_at[0]}" -v d0="${dirs_at[0]}" -v p="$per" 'BEGIN {printf "%.0f", c0 - p * d0}')
    ok=$(awk -v p="$per" -v f="$fixed" 'BEGIN {print (p <= 3.05 && f <= 60) ? "met" : "missed"}')
    at=$(IFS=/; echo "${levels[*]:0:${#syscalls_at[@]}}" | sed 's#/# / #g')
    rows+=("| 2 | $at | system calls of \`sparrow\` (\`strace -f\`) | $(IFS=/; echo "${syscalls_at[*]}" | sed 's#/# / #g') calls | $(IFS=/; echo "${dirs_at[*]}" | sed 's#/# / #g') pid directories looked at | $per per directory, $fixed fixed | — | $(IFS=/; echo "${dents_at[*]}" | sed 's#/# / #g') of them \`getdents64\` | — | ≤ 3.05 per directory looked at, ≤ 60 fixed | $ok |")
fi

{
    echo "# Benchmark results"
    echo
    echo "Written by \`bench/run.sh\` on $(date -u '+%Y-%m-%d %H:%M UTC'). Each row runs its two"
    echo "commands in turn, $runs times each ($((3 * runs)) in rows 11 and 1 at 0 extra), on one processor; the"
    echo "wall-time ratio is the median of the ratios of the pairs, and verdicts are taken"
    echo "from it (row 7's from the instructions, as before). System calls are counted by"
    echo "$([ -n "$have_perf" ] && echo "perf (system-call entries of the process and its children)" || echo "strace -f -c")."
    echo
    echo "- machine: $(nproc) cores, $(sed -n 's/^model name[[:space:]]*: //p;T;q' /proc/cpuinfo), Linux $(uname -r), glibc $(ldd --version | awk 'NR == 1 {print $NF}')"
    echo "- interpreters: $(regina -v 2>&1 | sed -n 1p); $("$oorexx" -v 2>&1 | sed -n 1p); against $(ps -V 2>&1 | sed -n 1p)"
    echo "- limits: \`ulimit -n\` $(ulimit -n) (row 3 runs both sides at 1024), \`ulimit -u\` $(ulimit -u), pid_max $(cat /proc/sys/kernel/pid_max)"
    echo "- load: the machine's 1-minute load average $load_start at the start, $(cut -d ' ' -f 1 /proc/loadavg) at the end (this run adds about 1; other work on the machine moves wall times, and ratios somewhat)"
    echo "- build: Release, in \`build-bench/\` of the checkout"
    for s in "${skipped[@]}"; do echo "- extra processes $s"; done
    echo
    echo "| # | extra processes | measured | A | B (against) | ratio (wall) | ratio (instructions) | system calls A / B | produced A / B | goal | |"
    echo "|---|---|---|---|---|---|---|---|---|---|---|"
    printf '%s\n' "${rows[@]}" | sort -t '|' -k2,2n -k3,3n -s
    echo
    echo "## What the libraries and programs load"
    echo
    echo "NEEDED entries (\`readelf -d\`) and the symbol lookups of the whole process"
    echo "(\`LD_DEBUG=statistics\`, final number of relocations) for a macro that registers"
    echo "one function of the library and calls it once; in brackets, what that adds to an"
    echo "empty macro ($empty_regina under Regina, $empty_oorexx under ooRexx)."
    echo
    echo "| library | NEEDED | relocations, Regina | relocations, ooRexx |"
    echo "|---|---|---|---|"
    printf '%s\n' "${loads[@]}"
    echo "| \`sparrow\` (program, its own process) | $sparrow_needed | $sparrow_relocations | — |"
    echo "| \`ps\` (program, its own process) | $ps_needed | $ps_relocations | — |"
    echo
    cat "$here/NOTES.md"
} >"$here/RESULTS.md"
cat "$here/RESULTS.md"
