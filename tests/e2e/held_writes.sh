#!/usr/bin/env bash
# Every write of the libraries and programs goes out with SIGPIPE and
# SIGXFSZ held (platform/write.cpp), or a reader gone or the file-size
# limit ends the interpreter that called them. So no object of theirs
# calls the C library's writing functions itself but write.cpp, which
# calls the streams' fflush, fclose and vfprintf, and write(2) through
# the system-call table (syscalls.cpp, which names it).
source "$(dirname "$0")/lib.sh"
root=$(cd "$SRC/../.." && pwd)
writers='printf|fprintf|vprintf|vfprintf|dprintf|vdprintf|puts|fputs|fputc|putc|putchar'
writers+='|fwrite|fputs_unlocked|fwrite_unlocked|fputc_unlocked|putc_unlocked|putchar_unlocked'
writers+='|fputws|fputwc|putwc|putwchar|wprintf|fwprintf|vwprintf|vfwprintf'
writers+='|write|writev|pwrite|pwrite64|pwritev|pwritev2|send|sendto|sendmsg|sendfile|sendfile64'
writers+='|splice|vmsplice|copy_file_range|perror|psignal|psiginfo|err|errx|warn|warnx|verr|verrx'
writers+='|vwarn|vwarnx|error|error_at_line|syslog|vsyslog|fflush|fflush_unlocked|fclose|fcloseall'
writers+='|__printf_chk|__fprintf_chk|__vprintf_chk|__vfprintf_chk|__dprintf_chk|__vdprintf_chk'
objects=0
for dir in platform wren heron16 pilot16 sparrow wrenload; do
    while IFS= read -r object; do
        objects=$((objects + 1))
        [ "$(basename "$object")" = syscalls.cpp.o ] && continue
        held='$^'
        [ "$(basename "$object")" = write.cpp.o ] && held='fflush|fclose|vfprintf|__vfprintf_chk'
        if nm --undefined-only "$object" | awk '{print $NF}' | sed 's/@.*//' |
            grep -Ex "$writers" | grep -vEx "$held" >"$work/writers"; then
            fail "${object#"$BUILD"/} writes without the held path: $(tr '\n' ' ' <"$work/writers")"
        fi
    done < <(find "$BUILD/$dir" -name '*.o')
done
[ "$objects" -gt 0 ] || fail "no objects of the libraries and programs under $BUILD"
if grep -nE 'Sys\(\)\.write\b' -r "$root"/{platform,wren,heron16,pilot16,sparrow,wrenload,common,support} |
    grep -v '^[^:]*/platform/write\.cpp:' >"$work/calls"; then
    fail "writes through the call table outside write.cpp: $(cat "$work/calls")"
fi
exit 0
