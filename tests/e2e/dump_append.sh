#!/usr/bin/env bash
# Four processes that append ten dumps each of long values (some lines
# far longer than the dump's block, the longest there can be among them)
# to one file at once: the lines of different writers never mix within a
# line, so every line of the file is one of the lines dumped, whole, and
# each is there ten times.
source "$(dirname "$0")/lib.sh"
cd "$work"
tags=(A B C D)

# The lines each dump gives: W.k with the writer's tag, n characters or
# n/8 pairs of the tag and a tab (shown as <'09'X>).
for tag in "${tags[@]}"; do
    for k in $(seq 24); do
        n=$((1500 + (k * 1733) % 9000))
        # Lines longer than the dump's blocks: 30 and 45 KB as they are,
        # and 160 KB and 256 KB of tabs shown, the longest from the
        # longest value a variable can hand over (65,512 characters).
        [ "$k" -gt 20 ] && n=$(echo 30000 262048 45000 160000 | cut -d' ' -f$((k - 20)))
        if [ $((k % 2)) = 0 ]; then
            value=$(printf "%$((n / 8))s" '' | sed "s/ /$tag<'09'X>/g")
        else
            value=$(printf "%${n}s" '' | sed "s/ /$tag/g")
        fi
        printf 'W.%d = "%s"\n' "$k" "$value"
    done
done | LC_ALL=C sort >"$work/lines"
sed 's/^/     10 /' "$work/lines" >"$work/expected"

# The writers start together: each waits for the end of its standard
# input, which comes once all four are ready (at most 20 s).
all_ready() {
    for _ in $(seq 2000); do
        [ "$(ls ready.* 2>/dev/null | wc -l)" = ${#tags[@]} ] && return 0
        sleep 0.01
    done
}
exec 5< <(all_ready)
writers=()
for tag in "${tags[@]}"; do
    run_rexx "$work/out.$tag" "$work/err.$tag" "$SRC/dump_append.rexx" dump.lst "$tag" <&5 &
    writers+=($!)
done
exec 5<&-
for k in "${!writers[@]}"; do
    wait "${writers[$k]}" || fail "writer ${tags[$k]}: the interpreter ended with $(ending $?)"
    [ -s "$work/out.${tags[$k]}" ] && fail "writer ${tags[$k]}: $(cat "$work/out.${tags[$k]}")"
done
[ "$(ls ready.* | wc -l)" = ${#tags[@]} ] || fail "not every writer got ready"

LC_ALL=C sort dump.lst | uniq -c >"$work/counted"
torn=$(grep -cvxFf "$work/lines" dump.lst)
[ "$torn" = 0 ] || fail "$torn of $(wc -l <dump.lst) lines are not lines of a dump (torn)"
expect_output "four appenders" "$work/counted" "$work/expected"
exit 0
