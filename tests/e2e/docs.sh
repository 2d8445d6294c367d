#!/usr/bin/env bash
# docs.sh DOC: a document of the source tree (README.md, docs/NAME.md) as
# a test. What each fenced block is, its info string says (docs/TESTING.md
# gives writers the rules):
#   sh             commands a reader is told to run: run as written, with
#                  bash -e, from the top of a scratch copy of the tree
#   sh root        the same, for root: run in a view of the machine of its
#                  own (overlays on /usr, /etc, /var and /opt in a private
#                  mount namespace), where what they install vanishes with
#                  the test; afterwards nothing of theirs may be left there
#   sh oorexx      run where ooRexx is in /opt/oorexx-5.3.0 (with root:
#                  both conditions)
#   sh suite       the test suite or a part of it: not run (it is this
#                  suite); each ctest command is listed with -N against
#                  this build and must select a test, and a line that
#                  builds the suite must be one that .ci/run runs
#   sh clean-root  commands for a clean Debian root: not run here
#   rexx           a macro, run under the runner (RUNNER: regina, or
#                  oorexx) with build/lib on the library search path; one
#                  whose first line is "/* NAME.rexx" is saved as NAME.rexx
#                  for the commands after it instead
#   output [regina|oorexx]
#                  what the block before it prints (standard output and
#                  error together), compared line by line, blanks at the
#                  ends of lines aside; "…" stands for any text within a
#                  line, a line of "…" alone for any lines
#   text           shown only
# Any other block, an indented code block and a block a rule cannot place
# fail the test. Under RUNNER=oorexx only the macros run. A block that
# cannot run here is reported, and the test ends as skipped.
doc=$1
top=$(cd "$(dirname "$0")/../.." && pwd)
[ -f "$top/$doc" ] || { echo "FAIL: no document $top/$doc" >&2; exit 1; }
# Root's blocks run in a mount namespace of their own: the whole test
# moves into one before it starts.
if [ -z "${WREN_DOCS_VIEW:-}" ] && [ "$(id -u)" = 0 ] && grep -qE '^```sh root( |$)' "$top/$doc" &&
   [ "${RUNNER:-regina}" = regina ] && unshare --mount --propagation private true 2>/dev/null; then
    WREN_DOCS_VIEW=1 exec unshare --mount --propagation private bash "$0" "$@"
fi
source "$(dirname "$0")/lib.sh"
name=$doc
export LC_ALL=C.UTF-8
dead=$(dead_links "$top/$doc") && fail "$doc links to what is not there: $dead"

# --- The blocks, in document order: kind[n], the words after it mods[n],
# the line of its fence at[n], its text in $work/blocks/n.
kind=() mods=() at=()
mkdir "$work/blocks"
parse() {
    local line number=0 open='' n=-1 previous=blank words
    while IFS= read -r line || [ -n "$line" ]; do
        number=$((number + 1))
        if [ -n "$open" ]; then
            if [ "$line" = '```' ]; then
                open=
            else
                printf '%s\n' "$line" >>"$work/blocks/$n"
            fi
            continue
        fi
        case $line in
            '```'*)
                n=$((n + 1)) open=yes
                read -ra words <<<"${line#'```'}"
                kind[n]=${words[0]:-} mods[n]=${words[*]:1} at[n]=$number
                : >"$work/blocks/$n" ;;
            ' ```'* | '  ```'* | '   ```'*)
                fail "$name:$number: a fence begins at the start of its line" ;;
            '    '* | $'\t'*)
                [ "$previous" = blank ] && fail "$name:$number: an indented code block: fence it, with its kind" ;;
        esac
        [ -z "$line" ] && previous=blank || previous=text
    done <"$top/$doc"
    [ -z "$open" ] || fail "$name:${at[n]}: a block that never ends"
}
parse
count=${#kind[@]}

# Its name, for a macro saved for later commands.
macro_name() { sed -n '1s|^/\* *\([A-Za-z0-9_.-]*\.rexx\)\b.*|\1|p' "$work/blocks/$1"; }

# Each block's place: outputs follow the block they show, and a macro run
# for its own sake shows what it prints.
for ((n = 0; n < count; n++)); do
    where="$name:${at[n]}"
    case ${kind[n]} in
        sh)
            case " ${mods[n]} " in
                '  ' | ' root ' | ' oorexx ' | ' root oorexx ' | ' suite ' | ' clean-root ') ;;
                *) fail "$where: a sh block for '${mods[n]}': sh, sh root, sh oorexx, sh root oorexx, sh suite or sh clean-root" ;;
            esac ;;
        rexx) [ -z "${mods[n]}" ] || fail "$where: rexx takes no words after it: '${mods[n]}'" ;;
        output)
            case ${mods[n]} in '' | regina | oorexx) ;; *) fail "$where: output for '${mods[n]}'" ;; esac
            k=$((n - 1))
            while [ "$k" -ge 0 ] && [ "${kind[k]}" = output ]; do k=$((k - 1)); done
            [ "$k" -ge 0 ] || fail "$where: an output that follows no block"
            case "${kind[k]} ${mods[k]}" in
                'sh suite' | 'sh clean-root') fail "$where: an output after commands that are not run (${mods[k]})" ;;
                'sh '*) [ -z "${mods[n]}" ] || fail "$where: a command's output is one for every interpreter" ;;
                'rexx ') [ -z "$(macro_name "$k")" ] || fail "$where: an output after a macro that is only saved" ;;
                *) fail "$where: an output after a block that is not run (${kind[k]} ${mods[k]})" ;;
            esac ;;
        text) ;;
        '') fail "$where: a block without its kind (sh, rexx, output, text)" ;;
        *) fail "$where: a block of kind '${kind[n]}' (sh, rexx, output, text)" ;;
    esac
done
# outputs_of N RUNNER: the outputs that show block N under that runner.
outputs_of() {
    local k
    for ((k = $1 + 1; k < count; k++)); do
        [ "${kind[k]}" = output ] || break
        case ${mods[k]} in '' | "$2") echo "$k" ;; esac
    done
}
for ((n = 0; n < count; n++)); do
    [ "${kind[n]}" = rexx ] && [ -z "$(macro_name "$n")" ] || continue
    for runner_name in regina oorexx; do
        case $(outputs_of "$n" "$runner_name" | wc -l) in
            1) ;;
            0) fail "$name:${at[n]}: a macro without its output under $runner_name" ;;
            *) fail "$name:${at[n]}: a macro with two outputs under $runner_name" ;;
        esac
    done
done

# --- Where the blocks run: a scratch copy of the tree. A document that
# builds the product does so there; the others find the tested build's
# libraries and programs where the quick start leaves them.
tree=$work/tree
mkdir "$tree"
tar -C "$top" --exclude=./.git --exclude='./build*' --exclude="./$(realpath --relative-to="$top" "$BUILD")" \
    -cf - . | tar -C "$tree" -xf - || fail "cannot copy the source tree"
builds=
for ((n = 0; n < count; n++)); do
    [ "${kind[n]}" = sh ] && grep -q 'cmake -S \. -B build' "$work/blocks/$n" && builds=yes
done
# (Under ooRexx only the macros run, with the tested build's libraries.)
if [ -z "$builds" ] || [ "$runner" = oorexx ]; then
    mkdir "$tree/build"
    cp -a "$BUILD/lib" "$BUILD/bin" "$tree/build/"
fi
# ooRexx started by a block or a macro keeps what it registers in a daemon
# of the test's own.
own_rxapi

# The view of root's blocks: /usr, /etc, /var and /opt as overlays whose
# upper layers lie on a tmpfs of the namespace, so that nothing written
# there reaches the machine. $view says why there is none.
view="the test is not root"
[ "$(id -u)" = 0 ] && view="no private mount namespace here"
views=(usr etc var opt)
leave_view() {
    local dir
    for dir in "${views[@]}"; do umount -l "/$dir" 2>/dev/null; done
    umount -l "$work/view" 2>/dev/null
    return 0
}
if [ -n "${WREN_DOCS_VIEW:-}" ]; then
    view=
    trap 'status=$?; leave_view; (exit $status); end_test' EXIT
    # The directories that are there before, for what is left afterwards.
    find /usr /etc /opt -xdev -type d 2>/dev/null | sort >"$work/dirs.before"
    mkdir "$work/view"
    mount -t tmpfs tmpfs "$work/view" 2>"$work/mount.err" || view="no tmpfs here: $(cat "$work/mount.err")"
    for dir in "${views[@]}"; do
        [ -z "$view" ] && [ -d "/$dir" ] || continue
        mkdir -p "$work/view/upper/$dir" "$work/view/work/$dir"
        mount -t overlay overlay -o "lowerdir=/$dir,upperdir=$work/view/upper/$dir,workdir=$work/view/work/$dir" \
            "/$dir" 2>"$work/mount.err" || view="no overlay on /$dir here: $(cat "$work/mount.err")"
    done
fi

# Programs under an emulator: a document that builds does so with an
# emulated compiler, too slow here.
probe_emulation
emulated=
[ -n "$emulated_title" ] && [ -n "$builds" ] &&
    emulated="programs run emulated here (qemu-user), the build among them: too slow"

# --- Running them.
skips=()
skip() { skips+=("$name:${at[$1]}: $2"); }
checked=0

# matches EXPECTED ACTUAL: the output as the document shows it.
matches() {
    perl -e '
        sub lines { open(my $f, "<", $_[0]) or die "$_[0]: $!"; my @l = <$f>; s/[ \t]*\n?\z// for @l; @l }
        my $re = "";
        for my $line (lines($ARGV[0])) {
            if ($line eq "\xe2\x80\xa6") { $re .= "(?:[^\\n]*\\n)*?"; next; }
            $re .= join("[^\\n]*", map { quotemeta } split(/\xe2\x80\xa6/, $line, -1)) . "\\n";
        }
        my $text = join("", map { "$_\n" } lines($ARGV[1]));
        exit($text =~ /\A$re\z/ ? 0 : 1);' "$1" "$2"
}
compare() {
    local n=$1 out=$2 runner_name=$3 k
    for k in $(outputs_of "$n" "$runner_name"); do
        matches "$work/blocks/$k" "$out" && continue
        diff -u --label "$name:${at[k]} (as shown)" --label "what it printed" "$work/blocks/$k" "$out" >&2
        fail "$name:${at[n]}: the output differs from the one shown at line ${at[k]}"
    done
}

# run_commands N: block N as a reader runs it, from the top of the tree.
run_commands() {
    local n=$1 status=0
    ( cd "$tree" && close_stray_fds &&
      exec env -u LD_LIBRARY_PATH -u PILOT16_INTERPRETER -u OS2_DRIVES -u REGINA_MACROS \
          bash -e -o pipefail "$work/blocks/$n" ) </dev/null >"$work/out" 2>&1 || status=$?
    [ "$status" = 0 ] || fail "$name:${at[n]}: exit status $status: $(tail -n 30 "$work/out")"
    compare "$n" "$work/out" ""
    checked=$((checked + 1))
}

# run_macro N: block N as a macro under the runner.
run_macro() {
    local n=$1 macro
    macro=$(macro_name "$n")
    if [ -n "$macro" ]; then
        cp "$work/blocks/$n" "$tree/$macro"
        return
    fi
    cp "$work/blocks/$n" "$tree/example.rexx"
    local command=(regina ./example.rexx)
    [ "$runner" = oorexx ] && command=("$OOREXX" example.rexx)
    ( cd "$tree" && close_stray_fds && LD_LIBRARY_PATH=build/lib exec "${command[@]}" ) \
        </dev/null >"$work/out" 2>&1
    compare "$n" "$work/out" "$runner"
    checked=$((checked + 1))
}

# check_suite N: the suite's commands, without running the suite. Their
# selections are listed from a copy of the build's test files, as ctest
# writes its log beside them (the running suite's own log is in BUILD).
listing=$work/listing
check_suite() {
    local n=$1 line part parts
    if [ ! -d "$listing" ]; then
        mkdir "$listing"
        ( cd "$BUILD" && find . -name CTestTestfile.cmake -exec cp --parents {} "$listing/" \; ) ||
            fail "cannot copy the build's test files"
    fi
    while IFS= read -r line; do
        [ -n "$line" ] || continue
        if [[ $line == scripts/bootstrap.sh* ]]; then
            grep -qxF "$line" "$top/.ci/run" || fail "$name:${at[n]}: .ci/run does not run '$line'"
            echo "$name:${at[n]}: not run, as it runs this suite: it is a line .ci/run runs (release-check runs the README's as written in clean roots)"
        fi
        mapfile -t parts < <(sed 's/ && /\n/g' <<<"$line")
        for part in "${parts[@]}"; do
            [[ $part == "ctest --test-dir build "* ]] || continue
            part=${part#ctest --test-dir build }
            ( eval "set -- $part" && ctest --test-dir "$listing" -N "$@" ) >"$work/listed" 2>&1 ||
                fail "$name:${at[n]}: ctest $part -N: $(tail -n 5 "$work/listed")"
            grep -qE '^Total Tests: [1-9]' "$work/listed" ||
                fail "$name:${at[n]}: 'ctest $part' selects no test: $(tail -n 3 "$work/listed")"
        done
    done <"$work/blocks/$n"
    checked=$((checked + 1))
}

for ((n = 0; n < count; n++)); do
    if [ "$runner" = oorexx ]; then
        [ "${kind[n]}" = rexx ] && run_macro "$n"
        continue
    fi
    case "${kind[n]} ${mods[n]}" in
        'rexx ') run_macro "$n" ;;
        'sh suite') check_suite "$n" ;;
        'sh clean-root') skip "$n" "commands for a clean Debian root (debootstrap, the network, a long build): scripts/release-check.sh runs such roots in CI" ;;
        'sh '*)
            if [ -n "$emulated" ]; then
                skip "$n" "$emulated"
            elif [[ " ${mods[n]} " == *" root "* ]] && [ -n "$view" ]; then
                skip "$n" "for root: $view"
            elif [[ " ${mods[n]} " == *" oorexx "* ]] && [ ! -x /opt/oorexx-5.3.0/bin/rexx ]; then
                skip "$n" "ooRexx is not in /opt/oorexx-5.3.0 here (scripts/bootstrap.sh oorexx)"
            else
                run_commands "$n"
            fi ;;
    esac
done

# What release-check takes from the README: the lines this test ran.
if [ "$doc" = README.md ] && [ "$runner" = regina ]; then
    while IFS= read -r pattern; do
        line=$(grep -m1 -nE "^(    )?scripts/bootstrap.sh .*$pattern" "$top/$doc") ||
            fail "release-check finds no README command with '$pattern'"
        number=${line%%:*} line=${line#*:}
        for ((n = count - 1; n >= 0; n--)); do [ "${at[n]}" -lt "$number" ] && break; done
        [ "${kind[n]}" = sh ] && { [ -z "${mods[n]}" ] || [ "${mods[n]}" = suite ]; } &&
            grep -qxF -- "${line#    }" "$work/blocks/$n" ||
            fail "release-check takes line $number of the README, which is in no sh or sh suite block"
    done < <(sed -n "s/.*readme_command '\\([^']*\\)'.*/\\1/p" "$top/scripts/release-check.sh")
fi

# Root's blocks leave nothing behind: no file or directory of theirs in
# /usr, /etc or /opt but those of packages they installed (dpkg knows
# them), and no library of the suite in the loader's cache.
if [ -n "${WREN_DOCS_VIEW:-}" ] && [ -z "$view" ]; then
    left=()
    while IFS= read -r path; do
        path=/${path#"$work/view/upper/"}
        [ "$path" = /etc/ld.so.cache ] && continue
        if [ -d "$path" ] && [ ! -L "$path" ]; then
            grep -qxF "$path" "$work/dirs.before" || left+=("$path")
        else
            left+=("$path")
        fi
    done < <(find "$work/view/upper/usr" "$work/view/upper/etc" "$work/view/upper/opt" -mindepth 1 2>/dev/null)
    # (dpkg-query answers for the paths it knows, and fails for the rest.)
    printf '%s\n' "${left[@]}" | sort -u >"$work/left"
    xargs -r -d '\n' dpkg-query -S -- <"$work/left" 2>/dev/null | sed 's/^[^:]*: //' | sort -u >"$work/owned"
    path=$(comm -23 "$work/left" "$work/owned" | head -n 1)
    [ -z "$path" ] || fail "$name: its commands left $path behind ($(comm -23 "$work/left" "$work/owned" | wc -l) in all)"
    for module in "${modules[@]}"; do
        ldconfig -p | grep -qiF "lib$module.so " && fail "$name: the loader's cache still names lib$module.so"
    done
    checked=$((checked + 1))
fi

echo "$name: $checked checked under $runner, ${#skips[@]} not run"
if [ ${#skips[@]} -gt 0 ]; then
    printf '  %s\n' "${skips[@]}"
    # The reasons, each once, for the one line a skipped test is shown by.
    reasons=$(printf '%s\n' "${skips[@]}" | sed -E 's/^[^ ]+ //' | sort -u | paste -sd';' | sed 's/;/; /g')
    skipped="${#skips[@]} of the blocks of $name were not run here: $reasons"
fi
exit 0
