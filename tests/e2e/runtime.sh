#!/usr/bin/env bash
# The libraries and programs need no C++ runtime: loaded into Regina (a C
# program) they would bring libstdc++ and libgcc_s into it, and sparrow
# would map them at every start. Each needs the C library alone. Those of
# the build, or those of LIBDIR and BINDIR (an installed copy). No library
# keeps thread-local data in dynamic TLS: glibc allocates that at a
# thread's first use and ends the process when the allocation fails.
source "$(dirname "$0")/lib.sh"
for file in "${LIBDIR:-$BUILD/lib}"/lib*.so "${BINDIR:-$BUILD/bin}/sparrow" "${BINDIR:-$BUILD/bin}/pilot16"; do
    [ -L "$file" ] && continue  # a module name's link to the one file
    needed=$(readelf -d "$file" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | tr '\n' ' ')
    for lib in $needed; do
        case $lib in
            libc.so.* | ld-linux*) ;;
            *) fail "$(basename "$file") needs $lib (all it needs: $needed)" ;;
        esac
    done
    # Nothing of the C++ runtime is left to be found at load time either.
    if nm -D --undefined-only "$file" | grep -E ' _Z|@(GLIBCXX|CXXABI|GCC)_' >"$work/cxx"; then
        fail "$(basename "$file") refers to the C++ runtime: $(head -n 5 "$work/cxx" | tr '\n' ' ')"
    fi
    case $file in
        *.so)
            if readelf -rW "$file" | grep -E 'R_[A-Z0-9_]*_(DTPMOD|TLSDESC|TLS_DESC)' >"$work/tls"; then
                fail "$(basename "$file") keeps thread-local data in dynamic TLS: $(head -n 3 "$work/tls" | tr '\n' ' ')"
            fi ;;
    esac
done
exit 0
