#!/usr/bin/env bash
# No #include runs up or across the layers of the product (its folders
# but tests/ and bench/), which docs/ARCHITECTURE.md draws:
#   support/                the neutral helpers: nothing but themselves
#   include/                the interfaces: support/
#   platform/, common/      beside each other, neither using the other:
#                           include/ and support/
#   wren/, heron16/, wrenload/, pilot16/, sparrow/
#                           the deliverables: common/, include/ and
#                           support/, and each its own folder alone
#                           (platform/ is reached through include/ only)
# A header is included by its name alone, so each name is one header's.
source "$(dirname "$0")/lib.sh"
root=$(cd "$SRC/../.." && pwd)
declare -A uses=(
    [support]="support"
    [include]="include support"
    [platform]="platform include support"
    [common]="common include support"
)
deliverables=(wren heron16 wrenload pilot16 sparrow)
for folder in "${deliverables[@]}"; do
    uses[$folder]="$folder common include support"
done

# Where each header lies.
declare -A home=()
for folder in "${!uses[@]}"; do
    [ -d "$root/$folder" ] || fail "no folder $folder/ in $root"
    for header in "$root/$folder"/*.h; do
        [ -e "$header" ] || continue
        name=${header##*/}
        [ -z "${home[$name]:-}" ] || fail "$name is in ${home[$name]}/ and in $folder/"
        home[$name]=$folder
    done
done
# The tree has no product folder the table above leaves out.
for dir in "$root"/*/; do
    folder=$(basename "$dir")
    case $folder in tests | bench | build* | docs | man | debian | packaging | scripts | examples | cmake) continue ;; esac
    [ -n "${uses[$folder]:-}" ] || fail "$folder/ holds no layer named here: add it to layers.sh and docs/ARCHITECTURE.md"
done

files=0
for folder in "${!uses[@]}"; do
    for file in "$root/$folder"/*.h "$root/$folder"/*.cpp; do
        [ -e "$file" ] || continue
        files=$((files + 1))
        while IFS=: read -r line name; do
            target=${home[$name]:-}
            [ -n "$target" ] || fail "$folder/${file##*/}:$line includes \"$name\", which is no header of the product"
            case " ${uses[$folder]} " in
                *" $target "*) ;;
                *) fail "$folder/${file##*/}:$line includes $target/$name: $folder/ uses only ${uses[$folder]}" ;;
            esac
        done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" |
                 sed 's/^\([0-9]*\):[^"]*"\([^"]*\)".*/\1:\2/')
    done
done
[ "$files" -gt 0 ] || fail "no sources under $root"
exit 0
