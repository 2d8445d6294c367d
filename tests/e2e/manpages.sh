#!/usr/bin/env bash
# The manual pages render without a warning, also through man at 80
# columns (no table or line wider than the terminal); installed, every
# module and every exported function name opens the page that names it.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8
# man-db filters its helpers with seccomp, which some containers refuse.
export MAN_DISABLE_SECCOMP=1
for page in "$SRC"/../../man/*.[13]; do
    name=$(basename "$page")
    out=$(mandoc -T lint -W warning "$page" 2>&1) || fail "$name: $out"
    [ -z "$out" ] || fail "$name: $out"
    MANWIDTH=80 man -l "$page" >"$work/page" 2>"$work/warnings"
    [ -s "$work/warnings" ] && fail "$name at 80 columns: $(cat "$work/warnings")"
    width=$(col -bx <"$work/page" | wc -L)
    [ "$width" -le 80 ] || fail "$name at 80 columns has a line of $width"
done

# The names a user looks up: each library's module name and each name it
# exports.
install_into "$work/prefix" || fail "cmake --install failed"
names=()
for lib in "$BUILD"/lib/lib[a-z]*.so; do
    module=$(basename "$lib" .so)
    names+=("${module#lib}" $(nm -D --defined-only "$lib" | awk '{print $3}'))
done
[ "${#names[@]}" -gt 10 ] || fail "too few names found: ${names[*]}"
for name in "${names[@]}"; do
    file=$(man -M "$work/prefix/share/man" -w "$name" 2>&1) || fail "man $name: no page ($file)"
    # The page that opens must name it in its NAME section.
    sed -n '/^\.SH NAME/,/^\.SH/p' "$file" | grep -qw -- "$name" ||
        fail "man $name opens $(basename "$file"), which does not name it"
    MANWIDTH=80 man -M "$work/prefix/share/man" "$name" >/dev/null 2>"$work/warnings"
    [ -s "$work/warnings" ] && fail "man $name: $(cat "$work/warnings")"
done

# man -k rexx, as a user looks for REXX tools, lists every page of the
# suite: each NAME line says REXX.
mandb -q -u "$work/prefix/share/man" >"$work/mandb" 2>&1 || fail "mandb: $(cat "$work/mandb")"
man -M "$work/prefix/share/man" -k rexx >"$work/apropos" 2>&1 || fail "man -k rexx: $(cat "$work/apropos")"
for page in "$SRC"/../../man/*.[13]; do
    name=$(basename "$page"); name=${name%.*}
    grep -q "^$name (" "$work/apropos" || fail "man -k rexx does not list $name: $(cat "$work/apropos")"
done
exit 0
