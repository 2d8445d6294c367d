# Helpers for the end-to-end tests: run a macro under an interpreter
# against the built libraries and compare what it prints.
#   BUILD   the build directory (set by CTest)
#   SRC     the e2e source directory (set by CTest)
#   RUNNER  regina (default), oorexx (ooRexx's rexx), pilot16 (on Regina)
#           or pilot16-oorexx
#   OOREXX  ooRexx's rexx program, for the two ooRexx runners
set -u

fail() { echo "FAIL: $*" >&2; exit 1; }

# Descriptors inherited from whoever started the test would make handle
# limits depend on the caller; start every macro with only 0, 1 and 2.
close_stray_fds() {
    local fd
    for fd in $(ls "/proc/$BASHPID/fd"); do
        [ "$fd" -gt 2 ] && eval "exec $fd>&-" 2>/dev/null
    done
    return 0
}

runner=${RUNNER:-regina}
oorexx_lib=
case $runner in
    oorexx | pilot16-oorexx) oorexx_lib=$(cd "$(dirname "$OOREXX")/../lib" && pwd) ;;
esac

# The library search path for the runner: the built libraries, and the
# interpreter's own for pilot16 on ooRexx.
search_path() { echo "$BUILD/lib${oorexx_lib:+:$oorexx_lib}"; }

# run_rexx OUT ERR MACRO ARGS...: runs the macro, stdout to OUT, stderr to
# ERR, under the runner; pilot16 preloads the libraries.
run_rexx() {
    local out=$1 err=$2
    shift 2
    local command=(regina)
    case $runner in
        oorexx) command=("$OOREXX") ;;
        pilot16 | pilot16-oorexx)
            # pilot16 takes an argument that begins with "/" for a switch, so
            # the macro is named by a relative path.
            command=("$BUILD/bin/pilot16" -Lwren16,wren32,heron16)
            set -- "$(realpath --relative-to=. "$1")" "${@:2}" ;;
    esac
    local interpreter=regina
    [ "$runner" = pilot16-oorexx ] && interpreter=oorexx
    ( close_stray_fds; LD_LIBRARY_PATH=$(search_path) PILOT16_INTERPRETER=$interpreter \
        exec "${command[@]}" "$@" ) >"$out" 2>"$err"
}

# expect_output NAME ACTUAL EXPECTED-FILE
expect_output() {
    if ! diff -u "$3" "$2" >&2; then
        fail "$1: output differs from $3"
    fi
}

# A work directory, and the processes this test starts: both go when the
# test ends. Only processes started here are ever signalled.
work=$(mktemp -d)
owned=()
end_owned() {
    local pid
    for pid in "${owned[@]}"; do kill "$pid" 2>/dev/null; done
    owned=()
}
trap 'end_owned; rm -rf "$work"' EXIT

# own COMMAND...: starts the command in the background as one of ours;
# its pid is in $last_owned.
own() {
    "$@" &
    last_owned=$!
    owned+=("$last_owned")
}

# await_title PID TITLE: waits (up to 10 s) until the process shows the
# command line TITLE, arguments joined by one space, i.e. has exec'd it.
await_title() {
    local k
    for k in $(seq 200); do
        [ "$(tr '\0' ' ' <"/proc/$1/cmdline" 2>/dev/null)" = "$2 " ] && return 0
        sleep 0.05
    done
    fail "process $1 never showed the command line '$2'"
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
