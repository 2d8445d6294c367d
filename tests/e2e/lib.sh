# Helpers for the end-to-end tests: run a macro under an interpreter
# against the built libraries and compare what it prints.
#   BUILD   the build directory (set by CTest)
#   SRC     the e2e source directory (set by CTest)
#   RUNNER  regina (default), oorexx (ooRexx's rexx), pilot16 (on Regina)
#           or pilot16-oorexx
#   OOREXX  ooRexx's rexx program, for the two ooRexx runners
set -u

fail() { echo "FAIL: $*" >&2; exit 1; }
source "$(dirname "${BASH_SOURCE[0]}")/fs_type.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/children.sh"

# A test that looks for its own processes in the 16-bit task list sets
# own_pid_namespace=1 before it sources this file. That list holds 780
# entries, and on a busy machine it is full before the test's processes
# appear; so the test runs again in a pid namespace of its own, with its
# own /proc, where only its processes are, wherever the host allows one.
# Where it does not, list16_room says how many more entries the list
# has room for (the test then checks only what holds when it is full,
# and ends as skipped). WREN_LIST16_ROOM, when set, stands for the room
# counted: the test of the crowded case sets it.
list16_room=780
if [ "${own_pid_namespace:-0}" = 1 ]; then
    if [ -z "${WREN_OWN_PID_NAMESPACE:-}" ] && unshare --pid --fork --mount-proc true 2>/dev/null; then
        WREN_OWN_PID_NAMESPACE=1 exec unshare --pid --fork --mount-proc bash "$0" "$@"
    fi
    for entry in /proc/[0-9]*; do
        [ "${entry#/proc/}" -le 65535 ] && list16_room=$((list16_room - 1))
    done
    list16_room=${WREN_LIST16_ROOM:-$list16_room}
fi

# install_into PREFIX: cmake --install of the build into PREFIX. CMake
# lists what it installs in the build directory, in install_manifest.txt,
# which the README's removal commands read: the tests' installs, named as
# the one component they are, write install_manifest_Unspecified.txt
# instead and leave the user's list alone.
install_manifest=$BUILD/install_manifest_Unspecified.txt
install_into() {
    cmake --install "$BUILD" --prefix "$1" --component Unspecified >/dev/null
}

# Descriptors inherited from whoever started the test would make handle
# limits depend on the caller; start every macro with only 0, 1 and 2.
# The shell expands the glob itself, so "self" is this shell, also in a
# pid namespace whose /proc is another's (where $BASHPID names another
# process there).
close_stray_fds() {
    local fd
    for fd in /proc/self/fd/*; do
        fd=${fd##*/}
        [ "$fd" -gt 2 ] && eval "exec $fd>&-" 2>/dev/null
    done
    return 0
}

runner=${RUNNER:-regina}
oorexx_lib=
case $runner in
    oorexx | pilot16-oorexx) oorexx_lib=$(cd "$(dirname "$OOREXX")/../lib" && pwd) ;;
esac

# The library search path for the runner: the built libraries (or those
# of LIBDIR, an installed copy), and the interpreter's own for pilot16 on
# ooRexx.
search_path() { echo "${LIBDIR:-$BUILD/lib}${oorexx_lib:+:$oorexx_lib}"; }

# The function libraries the build makes, as CMake lists them
# (WREN_MODULES, set by CTest).
read -ra modules <<<"${WREN_MODULES:-}"
[ ${#modules[@]} -gt 0 ] || fail "WREN_MODULES names no module: run the test through CTest"

# module_links DIR: each library of DIR is there under its upper-case
# module name too, as a link to the one file (no second copy).
module_links() {
    local module target
    for module in "${modules[@]}"; do
        target=$(readlink "$1/lib${module^^}.so") || fail "$1: lib${module^^}.so is no link"
        [ "$target" = "lib$module.so" ] || fail "$1: lib${module^^}.so links to $target"
        [ -f "$1/lib$module.so" ] || fail "$1: no lib$module.so"
    done
}

# run_rexx OUT ERR MACRO ARGS...: runs the macro, stdout to OUT, stderr to
# ERR, under the runner; pilot16 preloads the libraries (those named in
# pilot16_libs, if a test sets it). A test may set the array run_wrapper
# to a command that runs the runner (unshare ...).
run_wrapper=()
pilot16_libs=wren16,wren32,heron16
run_rexx() {
    local out=$1 err=$2
    shift 2
    local command=(regina)
    case $runner in
        oorexx) command=("$OOREXX") ;;
        pilot16 | pilot16-oorexx)
            # pilot16 takes an argument that begins with "/" for a switch, so
            # the macro is named by a relative path.
            command=("$BUILD/bin/pilot16" "-L$pilot16_libs")
            set -- "$(realpath --relative-to=. "$1")" "${@:2}" ;;
    esac
    local interpreter=regina
    [ "$runner" = pilot16-oorexx ] && interpreter=oorexx
    ( close_stray_fds; LD_LIBRARY_PATH=$(search_path) PILOT16_INTERPRETER=$interpreter \
        exec "${run_wrapper[@]}" "${command[@]}" "$@" ) >"$out" 2>"$err"
}

# expect_output NAME ACTUAL EXPECTED-FILE
expect_output() {
    if ! diff -u "$3" "$2" >&2; then
        fail "$1: output differs from $3"
    fi
}

# dead_links FILE...: each link of these Markdown documents to a file
# beside them (not a URL, not an anchor of its own) whose file is not
# there, a line each as FILE: TARGET: inline links and images, with a
# title or in <...>, and reference definitions ([name]: target). As grep
# does, it succeeds if it found one.
dead_links() {
    local file target found=1
    for file in "$@"; do
        while IFS= read -r target; do
            target=${target%%#*}
            [ -n "$target" ] && [[ $target != *:* ]] || continue
            [ -e "$(dirname "$file")/$target" ] && continue
            echo "$file: $target"
            found=0
        done < <(grep -oE '\]\(<[^>]+>|\]\([^) ]+|^ {0,3}\[[^]]+\]: *(<[^>]+>|[^ ]+)' "$file" |
                     sed -E 's/^(\]\(| {0,3}\[[^]]+\]: *)//; s/^<(.*)>$/\1/')
    done
    return "$found"
}

# examples_against LIBDIR PILOT EXAMPLES: the examples test against an
# installed copy of the suite. What it could not check there this test
# has not checked either.
examples_against() {
    local status=0
    LIBDIR=$1 PILOT=$2 EXAMPLES=$3 bash "$SRC/examples.sh" >"$work/examples.out" || status=$?
    case $status in
        0) ;;
        77) not_checked "the examples: $(sed -n 's/^skipped: //p' "$work/examples.out")" ;;
        *) return 1 ;;
    esac
}

# A work directory, and the processes this test starts: both go when the
# test ends. Only processes started here are ever signalled. A test that
# could run only some of its checks sets skipped to say why: passing the
# rest, it then ends as skipped (77, as CTest is told), never as passed.
work=$(mktemp -d)
owned=()
skipped=
# not_checked REASON: a part that cannot be checked here; the test checks
# the rest, then ends as skipped with every such reason.
not_checked() {
    [[ "; $skipped; " == *"; $1; "* ]] || skipped+="${skipped:+; }$1"
}
end_owned() {
    end_children "${owned[@]}"
    owned=()
}
end_test() {
    local rc=$?
    end_owned
    end_own_rxapi
    rm -rf "$work"
    if [ "$rc" = 0 ] && [ -n "$skipped" ]; then
        echo "skipped: $skipped"
        exit 77
    fi
    exit "$rc"
}
trap end_test EXIT

# own COMMAND...: starts the command in the background as one of ours;
# its pid is in $last_owned.
own() {
    "$@" &
    last_owned=$!
    owned+=("$last_owned")
}

# ooRexx's rxapi daemon keeps function registrations for every process of
# the user, and only the process that made one may drop it: a test that
# registers and drops fixed names under ooRexx takes a daemon of its own
# (under the ooRexx runners every test does, below). ooRexx finds its
# daemon through XDG_RUNTIME_DIR; the one it starts there for this test is
# ended with the test, by its pid.
own_rxapi() {
    export XDG_RUNTIME_DIR=$work/rxapi
    mkdir -p "$XDG_RUNTIME_DIR"
    # A longer path does not fit a socket address: ooRexx would pass it
    # over for the shared daemon.
    [ ${#XDG_RUNTIME_DIR} -lt 80 ] || fail "the work directory's path is too long for rxapi: $XDG_RUNTIME_DIR"
}
end_own_rxapi() {
    [ "${XDG_RUNTIME_DIR:-}" = "$work/rxapi" ] || return 0
    local dir comm
    # The shell's own read, not a process for each of the machine's
    # thousands of entries.
    for dir in /proc/[0-9]*; do
        { read -r comm <"$dir/comm"; } 2>/dev/null || continue
        [ "$comm" = rxapi ] || continue
        tr '\0' '\n' 2>/dev/null <"$dir/environ" | grep -qxF "XDG_RUNTIME_DIR=$work/rxapi" &&
            kill "${dir#/proc/}" 2>/dev/null
    done
    return 0
}

# A daemon shared with other processes would hand this test their
# registrations: RxFuncAdd registers a name from a module there and then
# calls whichever module's registration of the name was made or used
# last, so a test of wren32's RXTASKLIST that registers it just as another
# registers wren16's is given wren16's. Every test under ooRexx takes a
# daemon of its own, started here, before a macro runs in a wrapper (a
# filter, a preload, a limit, another /proc) that the daemon would keep.
case $runner in
    oorexx | pilot16-oorexx)
        own_rxapi
        echo 'exit 0' >"$work/rxapi.rexx"
        "$OOREXX" "$work/rxapi.rexx" </dev/null >"$work/rxapi.err" 2>&1 ||
            fail "ooRexx does not start: $(cat "$work/rxapi.err")"
        ;;
esac

# await_title PID TITLE: waits (up to 10 s) until the process shows the
# command line TITLE, arguments joined by one space, i.e. has exec'd it.
# Under qemu-user through binfmt_misc the kernel shows the emulator's path
# and the program's in front: that is taken too (the emulator's path names
# qemu), and kept in $emulated_title for skip_where_emulated.
emulated_title=
await_title() {
    local k shown
    for k in $(seq 200); do
        shown=$(tr '\0' ' ' <"/proc/$1/cmdline" 2>/dev/null)
        [ "$shown" = "$2 " ] && return 0
        # (Before the exec, a shell whose arguments end alike has no qemu.)
        if [ "${shown% "$2 "}" != "$shown" ] && [[ ${shown% "$2 "} == *qemu* ]]; then
            emulated_title=$shown
            return 0
        fi
        sleep 0.05
    done
    fail "process $1 never showed the command line '$2'"
}

# Sets $emulated_title where programs run under qemu-user (through
# binfmt_misc), leaves it empty where they run natively.
probe_emulation() {
    own sleep "30.$$"
    await_title "$last_owned" "sleep 30.$$"
}

# Ends a test that compares titles with the command lines it started,
# as skipped, where an emulator shows in front of them.
skip_where_emulated() {
    [ -z "$emulated_title" ] && return 0
    echo "skipped: command lines are shown with an emulator in front here (qemu-user through binfmt_misc), titles not compared: '$emulated_title'"
    exit 77
}

# task_lines FORMAT LIB PID TITLE [PID TITLE ...]: the lines a task list
# shows for these processes, in pid order, each printed with FORMAT (pid,
# title); the 16-bit list (LIB wren16) leaves out pids above 65535.
task_lines() {
    local format=$1 lib=$2 pid title
    shift 2
    while [ $# -gt 0 ]; do echo "$1 $2"; shift 2; done | sort -n |
        while read -r pid title; do
            if [ "$lib" = wren16 ] && [ "$pid" -gt 65535 ]; then continue; fi
            printf "$format" "$pid" "$title"
        done
}

# expect_task_lists NAME LIB MARKER ROOM PID TITLE [PID TITLE ...]: the
# processes given, whose titles begin with MARKER, are listed with their
# pids and in pid order by RXTASKLIST (through tasklist.rexx, under the
# runner) and, in the 16-bit build, by sparrow, whose whole output is
# left in $work/sparrow. Where the 16-bit list has no room for ROOM more
# entries, the processes are not looked for in it: only what holds of a
# full list is checked, and the test ends as skipped. $crowded tells which.
# Where await_title saw an emulator in front of titles, the processes are
# looked for by their pids alone.
expect_task_lists() {
    local name=$1 lib=$2 marker=$3 room=$4 format
    shift 4
    crowded=0
    local k
    for ((k = 1; k <= $#; k += 2)); do
        [ "$lib" = wren16 ] && [ "${!k}" -gt 65535 ] &&
            not_checked "process ${!k} of this test has a pid past 16 bits, which the 16-bit list cannot hold: it was not looked for"
    done
    if [ "$lib" = wren16 ] && [ "$list16_room" -lt "$room" ]; then
        crowded=1
        not_checked "the 16-bit task list has room for $list16_room more entries here: this test's own processes were not looked for in it"
    fi
    listed() { [ "$crowded" = 1 ] || task_lines "$1" "$lib" "${@:2}"; }
    # Under an emulator a title begins with its path and the program's,
    # and the field cuts off the rest: the processes are looked for by
    # their pids alone, in every entry listed.
    local pids=" "
    if [ -n "$emulated_title" ]; then
        marker=
        for ((k = 1; k <= $#; k += 2)); do pids+="${!k} "; done
        listed() { [ "$crowded" = 1 ] || task_lines "${1%% *}\n%.0s" "$lib" "${@:2}"; }
    fi
    ours() {
        [ -n "$emulated_title" ] || { cat; return; }
        local pid rest
        while read -r pid rest; do
            case $pid in
                [0-9]*) [[ $pids == *" $((10#$pid)) "* ]] && echo "$pid" ;;
                *) echo "$pid${rest:+ $rest}" ;;
            esac
        done
    }
    { echo "counts agree: 1 1 1"; listed '%s %s\n' "$@"; echo "ascending: 1"
      echo "second call: 1 untouched"; } >"$work/expected"
    run_rexx "$work/out" "$work/err" "$SRC/tasklist.rexx" "$lib" "$marker"
    [ "$crowded" = 1 ] && sed -i "/^[0-9]* $marker/d" "$work/out"
    ours <"$work/out" >"$work/out.mine"
    expect_output "$name" "$work/out.mine" "$work/expected"
    [ "$lib" = wren16 ] || return 0
    "${run_wrapper[@]}" "$BUILD/bin/sparrow" ignored arguments >"$work/sparrow" ||
        fail "$name: sparrow exit $?"
    grep -F " $marker" "$work/sparrow" | ours >"$work/sparrow.mine"
    [ "$crowded" = 1 ] && : >"$work/sparrow.mine"
    listed '%05d %s \n' "$@" >"$work/sparrow.expected"
    expect_output "$name: sparrow" "$work/sparrow.mine" "$work/sparrow.expected"
}

# pilot16_usage PROGRAM: pilot16's usage text, for the name it was run by.
pilot16_usage() {
    printf 'usage:\n   %s <macro name> <arg1> ... <argn> /L<dlls>\n' "$1"
    printf 'is used to run a rexx macro for debugging rexx function package\nDLLs.\n\n'
    printf 'where:\n   <macro name> - is the rexx program to run\n'
    printf '   <argx>       - are arguments to the macro\n'
    printf '   <dlls>       - are comma delimited dll names to load\n'
    printf '                  (the L is case sensitive)\n'
}

# A fixed handle limit (soft 1024, hard 4096) and no right to raise it,
# so that results depend neither on the machine nor on running as root.
# Run the command under "${unprivileged[@]}".
fixed_handle_limit() {
    unprivileged=()
    if [ "$(id -u)" = 0 ]; then
        unprivileged=(setpriv --inh-caps=-sys_resource --bounding-set=-sys_resource)
    fi
    ulimit -Sn 1024 && ulimit -Hn 4096 || fail "cannot fix the handle limit"
}

# ending STATUS: how a process with this exit status ended.
ending() {
    if [ "$1" -gt 128 ]; then
        echo "signal $(($1 - 128)), SIG$(kill -l $(($1 - 128)))"
    else
        echo "exit status $1"
    fi
}

# refusal LOG: the last allocation that libfailmalloc.so refused, from its
# log: ", after a refused malloc(N) in F file:line < CALLER file:line ...",
# the frames that lie in the build, innermost first, each the function in
# whose source the call stands (not a library function inlined into it).
refusal() {
    local frame file offset
    printf ', after a refused %s in ' "$(grep '^refused' "$1" | tail -1 | cut -d' ' -f4)"
    sed -n '/^refused/h; /^refused/!H; ${x; p}' "$1" | tail -n +2 | while read -r frame; do
        file=${frame%%(*}
        offset=${frame#*(}; offset=${offset%%)*}
        case $file in "$BUILD"/testlib/*) continue ;; "$BUILD"/*) ;; *) continue ;; esac
        if [[ $offset == +* ]] && command -v addr2line >/dev/null; then
            # A return address: the call is the byte before it.
            addr2line -f -C -s -i -e "$file" "$(printf '%x' $((${offset#+} - 1)))" | tail -2 |
                paste -sd' ' |
                sed -E 's/\(anonymous namespace\):://g; s/ \[clone [^]]*\]//; s/\(.*\)//'
        else
            echo "${offset%%+*}"
        fi
    done | paste -sd$'\t' | sed 's/\t/ < /g'
}
