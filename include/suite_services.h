// The suite's own services beside the OS/2 ones (os2_services.h): no
// OS/2 system had them, so they keep names of their own. platform/
// implements them on Linux; unit tests link fakes instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// The pid directories of /proc with a pid up to maxPid, counted now
// (every process of the caller's pid namespace, kernel threads and
// zombies among them): the size of a switch list (WinQuerySwitchList) to
// fill. 0 when /proc cannot be read.
std::uint32_t SysCountProcesses(std::uint32_t maxPid);

// The live user-space processes with a pid above `above` and up to upTo,
// counted now as a switch list (WinQuerySwitchList) would list them:
// kernel threads, zombies and processes /proc hides from the caller not
// counted. For saying how many a list that stops short of them leaves
// out; it reads each such process's entry, as the list would. -1 when
// /proc, or one process's entry, cannot be read.
std::int64_t SysCountListable(std::uint32_t above, std::uint32_t upTo);

// The C library's fflush, fclose and fprintf for the text a library
// writes through a stream, with SIGPIPE and SIGXFSZ held on the calling
// thread as DosWrite holds them: a reader gone or the file-size limit
// fails the call (EOF or a negative count, errno EPIPE or EFBIG) instead
// of ending the process. Each answers as the C library's call does.
int SysFlushStream(FILE *stream);
int SysCloseStream(FILE *stream);
int SysPrintStream(FILE *stream, const char *format, ...) __attribute__((format(printf, 2, 3)));

// Whether path names a regular file (following symbolic links).
bool SysIsRegularFile(const char *path);

// Whether path names a file of any kind (following symbolic links).
bool SysFileExists(const char *path);

// Whether path names a directory (following symbolic links).
bool SysIsDirectory(const char *path);

// The C run-time heap, reached through the platform so that tests can
// refuse an allocation. Null when it refuses; SysFree(nullptr) does
// nothing.
void *SysAlloc(std::size_t size);
void *SysRealloc(void *block, std::size_t size);
void SysFree(void *block);
