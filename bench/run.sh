#!/usr/bin/env bash
# bench/run.sh: builds the suite, runs every benchmark side by side with
# what it is measured against, and writes bench/RESULTS.md.
#
# Each row runs its commands in turn (A B A B ..., or A B C ...) on one
# processor with bench/pair.cpp, which times nothing but fork, exec and
# wait. A ratio is taken round by round; the rounds fall into 7 blocks in
# the order they ran, and a row shows the median of the block medians,
# which verdicts are taken from, and in brackets the lowest and highest
# block median: a load that comes and goes moves one block, not the
# figure. The listings are measured beside bench/floor.c, the least a
# program can do to list the processes, in the same rounds, inside a pid
# namespace of their own (so the other work on the machine is not what
# they list), and peak memory beside bench/nothing.c. Beside it a row shows what A and B produced (lines,
# bytes, variables set), so that equal work can be seen, and where it
# matters the system calls each made and the instructions it executed
# (callgrind): they explain a wall time, but a system call costs far more
# than its few user-space instructions, so they decide nothing alone.
#
# A run takes some 2.5 minutes at the default 21 rounds (63 where a goal is
# close) on a loaded machine; for the figures of RESULTS.md run it on a
# quiet one with more rounds, under 10 minutes:
#     BENCH_RUNS=42 bench/run.sh
# and say the load it ran under (the header records the load average at
# its start and end).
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
blocks=7
saved_runs=$runs
# With --in-namespace FILE the script is the init of its own pid namespace
# (see the end): it runs the listing rows only and writes them to FILE.
inside=${1:-}

if [ "$inside" != --in-namespace ]; then
    load_start=$(cut -d ' ' -f 1 /proc/loadavg)
    "$top/scripts/bootstrap.sh" oorexx
    for tool in strace valgrind time; do
        [ "$tool" = time ] && [ -x /usr/bin/time ] && continue
        command -v "$tool" >/dev/null || { apt-get update -q && apt-get install -y -q "$tool"; } >/dev/null
    done
    # A build directory made by an earlier run keeps the generator it has.
    generator=()
    [ -f "$build/CMakeCache.txt" ] || generator=(-G Ninja)
    cmake -S "$top" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
    nice cmake --build "$build" -j6 >/dev/null
    # Static, so that its forked children start from next to nothing.
    g++ -O2 -std=c++20 -static "$here/pair.cpp" -o "$build/pair"
    cc -O2 -std=c11 -rdynamic "$here/list32.c" -o "$build/list32"
    cc -O2 -std=c11 "$here/floor.c" -o "$build/floor"
    cc -O2 -std=c11 "$here/nothing.c" -o "$build/nothing"
fi
oorexx=/opt/oorexx-5.3.0/bin/rexx
regutil=$(dirname "$(find /usr/lib -name libregutil.so -print -quit)")
export LD_LIBRARY_PATH="$build/lib:$regutil:/opt/oorexx-5.3.0/lib"
m=$here/macros
# ps of the processes sparrow and RXTASKLIST list: none of the kernel's
# threads (kthreadd, pid 2, and its children).
ps_same=(ps --ppid 2 -p 2 --deselect -o pid=,args=)
# In the benchmark's own pid namespace no kernel thread is seen, and its
# pid 2 is one of ours.
if [ "$inside" = --in-namespace ]; then
    ps_same=(ps -e -o pid=,args=)
    export PS_SELECT=-e
fi
floor=("$build/floor")
nothing=("$build/nothing")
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

source "$top/scripts/children.sh"
sleepers=()
end_sleepers() {
    end_children "${sleepers[@]}"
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
# rounds A... -- B... [-- C...]...: runs the commands in turn, $runs
# rounds, into $build/rounds.txt: a line a round, the ms of each command,
# then the peak KB of each.
rounds() {
    "${prefix[@]}" "$build/pair" "$runs" "$cpu" -- "$@" >"$build/rounds.txt"
}
# block_stats EXPR: "MEDIAN LOW HIGH" of EXPR, an awk expression of a
# round's fields ($1 the first command's ms): the median of the medians
# of the blocks of rounds, and the lowest and highest of them.
block_stats() {
    awk -v blocks="$blocks" "{v[NR] = $1}"'
        function median(a, n,   i, j, t) {
            for (i = 2; i <= n; ++i) {
                t = a[i]
                for (j = i - 1; j >= 1 && a[j] > t; --j) a[j + 1] = a[j]
                a[j + 1] = t
            }
            return a[int((n + 1) / 2)]
        }
        END {
            size = int(NR / blocks)
            if (size < 1) size = 1
            for (s = 1; s + size - 1 <= NR; s += size) {
                k = 0
                for (r = s; r < s + size; ++r) b[++k] = v[r]
                m[++nb] = median(b, k)
            }
            lo = hi = m[1]
            for (i = 2; i <= nb; ++i) { if (m[i] < lo) lo = m[i]; if (m[i] > hi) hi = m[i] }
            print median(m, nb), lo, hi
        }' "$build/rounds.txt"
}
# spread EXPR: the ratio EXPR as shown, "0.153 (0.150–0.160)".
spread() { block_stats "$1" | awk '{printf "%.3f (%.3f–%.3f)", $1, $2, $3}'; }
# ms EXPR / kb EXPR: the median of the block medians, as a time or a size.
ms() { block_stats "$1" | awk '{printf "%.2f", $1}'; }
# signed KB: "+12", "-4".
signed() { awk -v k="$1" 'BEGIN {printf "%+d", k}'; }
kb() { block_stats "$1" | awk '{printf "%.0f", $1}'; }
# compare [-i] NAMES A... -- B...: runs A and B in pairs and sets a and b
# (ms), r (wall ratio, with its spread), ka and kb (peak KB), ca and cb
# (system calls, and of them those in NAMES), pa and pb (their output), i
# (the instruction ratio with -i, else —) and f (the ratio to the floor:
# —, rows that list set it).
compare() {
    local counted=
    [ "$1" = -i ] && { counted=1; shift; }
    local names=$1
    shift
    local -a one=() two=()
    while [ "$1" != -- ]; do one+=("$1"); shift; done
    shift
    two=("$@")
    rounds "${one[@]}" -- "${two[@]}"
    a=$(ms '$1') b=$(ms '$2') r=$(spread '$1 / $2') ka=$(kb '$3') kb=$(kb '$4')
    ca=$(calls "$names" "${one[@]}")
    cb=$(calls "$names" "${two[@]}")
    pa=$(produced "${one[@]}")
    pb=$(produced "${two[@]}")
    i=— f=—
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
verdict() {  # verdict RATIO HIGH (RATIO as spread shows it, or a number)
    awk -v r="${1%% *}" -v hi="$2" 'BEGIN {print (r + 0 <= hi + 0) ? "met" : "missed"}'
}
# difference_verdict RATIO HIGH: verdict of a ratio of differences, none
# where a block's figure fell below 0: there the load, not the call, made
# the difference.
difference_verdict() {
    local low=${1#*(}
    low=${low%%–*}
    if awk -v l="$low" 'BEGIN {exit !(l + 0 < 0)}'; then
        echo "not measured: a block below 0, the load was too high"
    else
        verdict "$1" "$2"
    fi
}
rows=()
# line N EXTRA WHAT A B WALL INSTRUCTIONS CALLS PRODUCED GOAL VERDICT, with
# the ratio to the floor from f.
line() { rows+=("| $1 | $2 | $3 | $4 | $5 | $6 | ${f:-—} | $7 | $8 | $9 | ${10} | ${11} |"); }

# listing_level N: rows 1, 2, 3, 8 and 12 at N extra processes.
listing_level() {
    local n=$1 total shown
    extra "$n"
    total=$(processes)
    echo "1: sparrow and the 32-bit list against ps and the floor, $n extra ($total processes, load $(cut -d ' ' -f 1 /proc/loadavg))" >&2
    prefix=("${plain[@]}")
    # At 0 extra the goal is close to the ratio: more rounds, as in row 11.
    [ "$n" = 0 ] && runs=$((3 * saved_runs))
    # $1 sparrow, $2 ps, $3 the floor, $4 the do-nothing program, $5 the
    # 32-bit list; $6 to $10 their peak KB.
    rounds "$build/bin/sparrow" -- "${ps_same[@]}" -- "${floor[@]}" -- "${nothing[@]}" -- "${list32[@]}"
    runs=$saved_runs
    local s_ms ps_ms fl_ms no_ms l_ms s_kb ps_kb no_kb fl_kb
    s_ms=$(ms '$1') ps_ms=$(ms '$2') fl_ms=$(ms '$3') no_ms=$(ms '$4') l_ms=$(ms '$5')
    s_kb=$(kb '$6') ps_kb=$(kb '$7') fl_kb=$(kb '$8') no_kb=$(kb '$9')
    local c_s c_ps c_fl c_l p_s p_ps p_fl p_l
    c_s=$(calls "" "$build/bin/sparrow") c_ps=$(calls "" "${ps_same[@]}")
    c_fl=$(calls "" "${floor[@]}") c_l=$(calls "" "${list32[@]}")
    p_s=$(produced "$build/bin/sparrow") p_ps=$(produced "${ps_same[@]}")
    p_fl=$(produced "${floor[@]}") p_l=$(produced "${list32[@]}")
    shown=$("${plain[@]}" "$build/bin/sparrow" | wc -l)
    sparrow_ms=$s_ms
    local fl_r
    fl_r=$(spread '$3 / $2')
    f="1; the do-nothing program $(spread '$4 / $3')"
    line 0 "$n" "the floor: bench/floor.c ($total processes in the namespace)" "$fl_ms ms" "$ps_ms ms" \
        "$fl_r" — "$c_fl / $c_ps" "$p_fl / $p_ps" "what a listing is measured against; the do-nothing program $no_ms ms" reported
    f=$(spread '$1 / $3')
    if [ "$n" = 0 ]; then
        local by_ps by_floor
        r=$(spread '$1 / $2')
        by_ps=$(verdict "$r" 0.16) by_floor=$(verdict "$f" 1.05)
        line 1 0 "\`sparrow\` ($total processes in the namespace)" "$s_ms ms" "$ps_ms ms" "$r" — \
            "$c_s / $c_ps" "$p_s / $p_ps" "≤ 0.16 × \`ps\` of the same processes; ≤ 1.05 × the floor" \
            "$by_ps; $by_floor"
    else
        line "$([ "$n" = 1000 ] && echo 1 || echo 12)" "$n" \
            "\`sparrow\`: lists $shown of $total processes (the 16-bit block holds 780)" \
            "$s_ms ms" "$ps_ms ms" "$(spread '$1 / $2')" — "$c_s / $c_ps" "$p_s / $p_ps" \
            "\`ps\` and the floor list all of them; not the same work, so no verdict" reported
    fi
    f=$(spread '$5 / $3')
    r=$(spread '$5 / $2')
    case $n in
        0) line 1 0 "the 32-bit list: \`RXTASKLIST\` of \`wren32\`, loaded and printed by bench/list32.c" \
               "$l_ms ms" "$ps_ms ms" "$r" — "$c_l / $c_ps" "$p_l / $p_ps" "\`ps\` and the floor" reported ;;
        1000) line 1 1000 "the 32-bit list: \`RXTASKLIST\` of \`wren32\`, loaded and printed by bench/list32.c" \
               "$l_ms ms" "$ps_ms ms" "$r" — "$c_l / $c_ps" "$p_l / $p_ps" \
               "≤ 0.15 × \`ps\` of the same processes; ≤ 1.03 × the floor" \
               "$(verdict "$r" 0.15); $(verdict "$f" 1.03)" ;;
        *) line 12 "$n" "the 32-bit list (as in row 1 at 1,000)" "$l_ms ms" "$ps_ms ms" "$r" — \
               "$c_l / $c_ps" "$p_l / $p_ps" "\`ps\` of the same processes; ≤ 1.03 × the floor" \
               "reported; $(verdict "$f" 1.03)" ;;
    esac
    # Peak memory: above the do-nothing program, which every program pays,
    # and for each entry, from the slope between 0 and 1,000 extra.
    local above
    above=$(kb '$6 - $9')
    f="the floor $fl_kb KB, $(signed "$(kb '$8 - $9')") KB"
    if [ "$n" = 0 ]; then
        above_at0=$above shown_at0=$shown
        line 8 0 "peak memory of \`sparrow\`, above the do-nothing program's $no_kb KB" "$(signed "$above") KB ($s_kb KB)" \
            "$ps_kb KB" "$(spread '$6 / $7')" — — "$p_s / $p_ps" "≤ +64 KB" \
            "$(awk -v k="$above" 'BEGIN {print (k <= 64) ? "met" : "missed"}')"
    elif [ "$n" = 1000 ] && [ -n "${above_at0:-}" ]; then
        # From the figures above the do-nothing program, each taken round
        # by round: a peak moves by 64 KB with where the C library's pages
        # fall (the kernel maps 16 pages around each fault), which the
        # program beside it in the same round shares more often than not.
        local per
        per=$(awk -v a="$above" -v b="$above_at0" -v x="$shown" -v y="$shown_at0" \
            'BEGIN {printf "%.3f", (a - b) / (x - y)}')
        line 8 1000 "peak memory of \`sparrow\` (16-bit list: $shown of $total), above the do-nothing program's $no_kb KB" \
            "$(signed "$above") KB ($s_kb KB)" "$ps_kb KB" "$(spread '$6 / $7')" — — "$p_s / $p_ps" \
            "≤ 0.2 KB an entry: here $per KB (0 to 1,000 extra)" \
            "$(awk -v k="$per" 'BEGIN {print (k <= 0.2) ? "met" : "missed"}')"
    fi
    f=—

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
    # $1 the list, $2 ps into a stem, $3 an empty macro, $4 the floor,
    # $5 the do-nothing program: the macros' cost less Regina's start-up,
    # and the list's against the floor's less a process's start.
    rounds regina "$m/tasklist.rexx" -- regina "$m/pslist.rexx" -- regina "$m/empty.rexx" -- \
        "${floor[@]}" -- "${nothing[@]}"
    local la lb made goal high e_ms
    a=$(ms '$1') b=$(ms '$2') e_ms=$(ms '$3')
    r=$(spread '($1 - $3) / ($2 - $3)')
    f="$(spread '($1 - $3) / ($4 - $5)') (less the do-nothing program)"
    ca=$(calls "" regina "$m/tasklist.rexx") cb=$(calls "" regina "$m/pslist.rexx")
    la=$("${limited[@]}" regina "$m/tasklist.rexx" SHOW | wc -l)
    lb=$("${limited[@]}" regina "$m/pslist.rexx" SHOW | wc -l)
    made="$la entries, $((2 * la + 2)) variables set / $lb lines, $((lb + 1)) variables set"
    case $n in
        0) goal="≤ 0.04 ×" high=0.04 ;;
        1000) goal="≤ 0.15 ×" high=0.15 ;;
        *) goal="≤ 0.14 ×" high=0.14 ;;
    esac
    line 3 "$n" "one \`RXTASKLIST\` call in a macro less an empty macro ($e_ms ms), at \`ulimit -n 1024\`" \
        "$a ms" "$b ms" "$r" — "$ca / $cb" "$made" \
        "$goal one \`address system '${ps_same[*]}' with output stem\` less the empty macro, the same limit" \
        "$(difference_verdict "$r" "$high")"
    f=—
    prefix=()
}

# listing_rows: every level, then row 2's slope.
listing_rows() {
    syscalls_at=() dirs_at=() dents_at=() skipped=()
    local n why
    for n in "${levels[@]}"; do
        why=$(cannot_start "$n")
        if [ -n "$why" ]; then
            skipped+=("$n: not run, $why")
            continue
        fi
        listing_level "$n"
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
        rows+=("| 2 | $at | system calls of \`sparrow\` (\`strace -f\`) | $(IFS=/; echo "${syscalls_at[*]}" | sed 's#/# / #g') calls | $(IFS=/; echo "${dirs_at[*]}" | sed 's#/# / #g') pid directories looked at | $per per directory, $fixed fixed | — | — | $(IFS=/; echo "${dents_at[*]}" | sed 's#/# / #g') of them \`getdents64\` | — | ≤ 3.05 per directory looked at, ≤ 60 fixed | $ok |")
    fi
}

if [ "$inside" = --in-namespace ]; then
    listing_rows
    printf '%s\n' "${rows[@]}" >"$2"
    : >"${2%.txt}.skipped"
    [ ${#skipped[@]} -eq 0 ] || printf '%s\n' "${skipped[@]}" >"${2%.txt}.skipped"
    exit 0
fi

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
    "$ca / $cb" "$pa / $pb" "≤ 0.50 × \`SysDumpVariables\` of the same" "$(verdict "$r" 0.50)"

# One dump's cost: the same macro with and without its dumps, each side,
# in the same rounds, so that the start-up and the registration cancel.
echo "13: one REXXDUMP of 10 variables against one SysDumpVariables" >&2
dumps=2000
rounds regina "$m/dump10.rexx" "$dumps" -- regina "$m/dump10.rexx" 0 -- \
    regina "$m/sysdump10.rexx" "$dumps" -- regina "$m/sysdump10.rexx" 0
a=$(ms '($1 - $2) * 1000 / '"$dumps") b=$(ms '($3 - $4) * 1000 / '"$dumps")
r=$(spread '($1 - $2) / ($3 - $4)')
per_dump() {  # per_dump MACRO: system calls a dump, of them writes
    local with without
    with=$(calls "write rt_sigprocmask" regina "$m/$1.rexx" "$dumps")
    without=$(calls "write rt_sigprocmask" regina "$m/$1.rexx" 0)
    awk -v w="$with" -v o="$without" -v d="$dumps" 'BEGIN {
        split(w, x, "[^0-9]+"); split(o, y, "[^0-9]+")
        printf "%.2f (write %.2f, rt_sigprocmask %.2f)", (x[1] - y[1]) / d, (x[2] - y[2]) / d, (x[3] - y[3]) / d
    }'
}
line 13 0 "one \`REXXDUMP\` of 10 variables to \`/dev/null\` (µs a dump: $dumps dumps less none)" \
    "$a µs" "$b µs" "$r" — "$(per_dump dump10) / $(per_dump sysdump10) a dump" \
    "$(produced regina "$m/dump10.rexx" 1) / $(produced regina "$m/sysdump10.rexx" 1) (one dump)" \
    "≤ 0.70 × one \`SysDumpVariables\` of the same" "$(verdict "$r" 0.70)"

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
    once_wrentest once_sysqueryprocess "≤ 0.90 × regutil's \`SysQueryProcess('PID')\` the same" 0.90
load_row regina "Regina: registering \`heron16\` and \`REXXDUMP\` of 10 variables once" \
    once_rexxdump once_sysdump "≤ 0.90 × regutil's \`SysDumpVariables\` the same" 0.90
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

# The listings, in a pid namespace of the benchmark's own: this script
# again, as the namespace's init, so that what they list is what it
# starts; the extra processes end by pid, or with it.
echo "1-3, 8, 12: the listings, in a pid namespace of their own" >&2
unshare --pid --fork --mount-proc --kill-child "$BASH" "$0" --in-namespace "$build/listing.txt"
mapfile -t more <"$build/listing.txt"
rows+=("${more[@]}")
mapfile -t skipped <"$build/listing.skipped"
# The do-nothing program's peak memory as pair reads it, checked against
# /usr/bin/time's reading: the medians of $runs runs.
rounds "${nothing[@]}" -- "${nothing[@]}"
nothing_kb=$(kb '$3')
time_kb=$(for _ in $(seq "$runs"); do /usr/bin/time -f %M "${nothing[@]}" 2>&1 >/dev/null; done |
    sort -n | sed -n "$(( (runs + 1) / 2 ))p")

{
    echo "# Benchmark results"
    echo
    echo "Written by \`bench/run.sh\` on $(date -u '+%Y-%m-%d %H:%M UTC'). Each row runs its"
    echo "commands in turn, $runs rounds ($((3 * runs)) in rows 11 and 1 at 0 extra), on one processor. A"
    echo "ratio is taken round by round; the rounds fall into $blocks blocks in the order they ran,"
    echo "and a ratio shows the median of the block medians, which verdicts are taken from"
    echo "(row 7's from the instructions, as before), with the lowest and highest block"
    echo "median in brackets. \"÷ floor\" is the same against bench/floor.c in the same"
    echo "rounds. The listings (rows 0 to 3, 8 and 12) run in a pid namespace of their own"
    echo "with its own /proc: what they list is what the benchmark started. System calls are counted by"
    echo "$([ -n "$have_perf" ] && echo "perf (system-call entries of the process and its children)" || echo "strace -f -c")."
    echo
    echo "- machine: $(nproc) cores, $(sed -n 's/^model name[[:space:]]*: //p;T;q' /proc/cpuinfo), Linux $(uname -r), glibc $(ldd --version | awk 'NR == 1 {print $NF}')"
    echo "- interpreters: $(regina -v 2>&1 | sed -n 1p); $("$oorexx" -v 2>&1 | sed -n 1p); against $(ps -V 2>&1 | sed -n 1p)"
    echo "- limits: \`ulimit -n\` $(ulimit -n) (row 3 runs both sides at 1024), \`ulimit -u\` $(ulimit -u), pid_max $(cat /proc/sys/kernel/pid_max)"
    echo "- load: the machine's 1-minute load average $load_start at the start, $(cut -d ' ' -f 1 /proc/loadavg) at the end (this run adds about 1; other work on the machine moves wall times, and ratios somewhat)"
    echo "- build: Release, in \`build-bench/\` of the checkout"
    echo "- peak memory of bench/nothing.c (a program that does nothing): $nothing_kb KB as \`pair\` reads it (\`wait4\`, median of $runs), $time_kb KB by \`/usr/bin/time -f %M\` (median of $runs)"
    for s in "${skipped[@]}"; do echo "- extra processes $s"; done
    echo
    echo "| # | extra processes | measured | A | B (against) | ratio (wall) | ÷ floor | ratio (instructions) | system calls A / B | produced A / B | goal | |"
    echo "|---|---|---|---|---|---|---|---|---|---|---|---|"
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
