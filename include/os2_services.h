// OS/2 control-program and session-manager services as the suite calls
// them (its own services beside them are in suite_services.h). platform/
// implements them on Linux; unit tests link a fake set instead. Where OS/2 had a 16-bit and a 32-bit form of a call, the
// 32-bit form keeps the OS/2 name and the 16-bit form is named Dos16.../
// Win16..., as the OS/2 32-bit toolkit named its thunks.
#pragma once

#include <cstddef>
#include <cstdint>

#include "os2_errors.h"

using APIRET32 = std::uint32_t;
using APIRET16 = std::uint16_t;
using HAB = std::uint32_t;

// ---- Process and thread information blocks (DosGetInfoBlocks) ----------

struct PIB {
    std::uint32_t pib_ulpid;     // this process
    std::uint32_t pib_ulppid;    // its parent
    std::uint32_t pib_hmte;      // module handle of the program (0 here)
    char *pib_pchcmd;            // command line (null here)
    char *pib_pchenv;            // environment (null here)
    std::uint32_t pib_flstatus;
    std::uint32_t pib_ultype;
};

struct TIB {
    void *tib_pexchain;
    void *tib_pstack;
    void *tib_pstacklimit;
    void *tib_ptib2;
    std::uint32_t tib_version;
    std::uint32_t tib_ordinal;   // thread identifier
};

// The pointers are the machine's, so the blocks are laid out per data
// model: LP64 (amd64, arm64) pads PIB before its first pointer.
#if __SIZEOF_POINTER__ == 8
static_assert(sizeof(PIB) == 40 && offsetof(PIB, pib_pchcmd) == 16);
static_assert(sizeof(TIB) == 40 && offsetof(TIB, tib_ordinal) == 36);
#elif __SIZEOF_POINTER__ == 4
static_assert(sizeof(PIB) == 28 && offsetof(PIB, pib_pchcmd) == 12);
static_assert(sizeof(TIB) == 24 && offsetof(TIB, tib_ordinal) == 20);
#else
#error "the information blocks are checked for 32- and 64-bit pointers only"
#endif

// ---- Switch list ---------------------------------------------------------
// A block may lie at any address and the 16-bit form is packed: its count
// and entries are copied in and out, never read in place (swblock.h).

inline constexpr std::size_t MAXNAMEL = 60;

// 16-bit form: packed as the 16-bit session manager laid it out.
#pragma pack(push, 1)
struct SWCNTRL16 {
    std::uint32_t hwnd;
    std::uint32_t hwndIcon;
    std::uint32_t hprog;
    std::uint16_t idProcess;
    std::uint16_t idSession;
    std::uint8_t uchVisibility;
    std::uint8_t fbJump;
    char szSwtitle[MAXNAMEL + 1];
    std::uint8_t fReserved;
};
struct SWENTRY16 {
    std::uint32_t hswitch;
    SWCNTRL16 swctl;
};
struct SWBLOCK16 {
    std::uint16_t cswentry;
    SWENTRY16 aswentry[1];
};
#pragma pack(pop)

struct SWCNTRL {
    std::uint32_t hwnd;
    std::uint32_t hwndIcon;
    std::uint32_t hprog;
    std::uint32_t idProcess;
    std::uint32_t idSession;
    std::uint32_t uchVisibility;
    std::uint32_t fbJump;
    char szSwtitle[MAXNAMEL + 4];
    std::uint32_t bProgType;
};
struct SWENTRY {
    std::uint32_t hswitch;
    SWCNTRL swctl;
};
struct SWBLOCK {
    std::uint32_t cswentry;
    SWENTRY aswentry[1];
};

// Fixed widths only, so the same sizes hold on every architecture.
static_assert(sizeof(SWENTRY16) == 84 && sizeof(SWBLOCK16) == 86);
static_assert(offsetof(SWBLOCK16, aswentry) == 2);
static_assert(sizeof(SWCNTRL16::szSwtitle) == 61);
static_assert(sizeof(SWENTRY) == 100 && sizeof(SWBLOCK) == 104);
static_assert(offsetof(SWBLOCK, aswentry) == 4);
static_assert(sizeof(SWCNTRL::szSwtitle) == 64);

inline constexpr std::uint8_t SWL_VISIBLE = 0x04;
inline constexpr std::uint8_t SWL_JUMPABLE = 0x02;

// ---- File-system attachment answers --------------------------------------
// Both are variable-length; these records name the fields of the fixed
// head, for their offsets. Nothing overlays them on a buffer: the answers
// are copied in and out, never read in place (fsqbuffer.h).

inline constexpr std::uint16_t FSAT_LOCALDRV = 3;
inline constexpr std::uint16_t FSAT_REMOTEDRV = 4;
inline constexpr std::uint32_t FSAIL_QUERYNAME = 1;

#pragma pack(push, 1)
// FSQBUFFER (16-bit): iType, cbName, szName[cbName+1], cbFSDName,
// szFSDName[cbFSDName+1], cbFSAData, rgFSAData[cbFSAData]. The fields after
// szName move with the name's length; this record is the layout for a
// two-character drive name, which puts szFSDName at offset 9.
struct FSQBUFFER {
    std::uint16_t iType;
    std::uint16_t cbName;
    char szName[3];
    std::uint16_t cbFSDName;
    char szFSDName[1];
};
// FSQBUFFER2 (32-bit): iType, cbName, cbFSDName, cbFSAData, then
// szName[cbName+1], szFSDName[cbFSDName+1], rgFSAData[cbFSAData].
struct FSQBUFFER2 {
    std::uint16_t iType;
    std::uint16_t cbName;
    std::uint16_t cbFSDName;
    std::uint16_t cbFSAData;
    char szName[1];
};
#pragma pack(pop)
static_assert(offsetof(FSQBUFFER, szFSDName) == 9);
static_assert(offsetof(FSQBUFFER2, szName) == 8);

// ---- Services --------------------------------------------------------------
// Each answers NO_ERROR (0) or an OS/2 error number (os2_errors.h).

// Sets the process's handle limit (soft RLIMIT_NOFILE, the hard limit
// raised along where allowed). 87: cFH not above the highest open
// descriptor, or refused by the kernel; 8: more than the process may have.
APIRET32 DosSetMaxFH(std::uint32_t cFH);
APIRET16 Dos16SetMaxFH(std::uint16_t cFH);
// Changes the handle limit by *pcbReqCount (0 changes nothing), never
// below the open descriptors, stopping at the hard limit where it may not
// be raised; stores the limit now in force in *pcbCurMaxFH, also on
// failure. Atomic against other threads that call it through the same
// library: each library keeps its own lock. 87: a null count or the
// limit unreadable; 8/87 as DosSetMaxFH when the kernel refuses the value.
APIRET32 DosSetRelMaxFH(std::int32_t *pcbReqCount, std::uint32_t *pcbCurMaxFH);

// Sends SIGTERM to process pid, and to nothing else: never to a process
// group, to every process, or to a thread's process. The signal goes only
// through a descriptor that names the process (a pidfd). 87: action is
// not DKP_PROCESS; 303: pid 0, not a positive pid_t, no such process, or
// the id of a thread that is not its process's leader; 5: not permitted
// (EPERM, or EACCES from a security module); 4: no descriptor left for
// the pidfd; 8: no kernel memory for the pidfd or the signal; 50: the
// kernel or a filter refuses pidfds (ENOSYS, EPERM at the open), or any
// answer not known here. Nothing is signalled but on 0.
inline constexpr std::uint32_t DKP_PROCESS = 1;
APIRET32 DosKillProcess(std::uint32_t action, std::uint32_t pid);
APIRET16 Dos16KillProcess(std::uint16_t action, std::uint16_t pid);

// Points *pptib and *pppib (either may be null) at the calling thread's
// blocks, filled afresh: the pid and parent pid of the caller, right in
// any child however it was made. Always 0.
APIRET32 DosGetInfoBlocks(TIB **pptib, PIB **pppib);

// Applies the wildcard edit string to source (OS/2 1.2 rules, level 1)
// into target. 87: a level other than 1 or a null text; 111: the result
// with its zero byte exceeds cbTarget (target then holds "" if cbTarget
// allows).
APIRET32 DosEditName(std::uint32_t level, const char *source, const char *edit,
                     char *target, std::uint32_t cbTarget);
APIRET16 Dos16EditName(std::uint16_t level, const char *source,
                       const char *edit, char *target, std::uint16_t cbTarget);

// The file system that holds a drive's directory, at level
// FSAIL_QUERYNAME, as an FSQBUFFER / FSQBUFFER2 (fsqbuffer.h) in buffer;
// *cbBuffer: in, the buffer's size; out, the answer's. 87: a null buffer
// or size (or reserved not 0); 124: another level; 15: not a drive name,
// not mapped, or mapped to anything but a directory; 111: the answer does
// not fit (nothing written).
APIRET16 DosQFSAttach(const char *device, std::uint16_t ordinal,
                      std::uint16_t level, void *buffer, std::uint16_t *cbBuffer,
                      std::uint32_t reserved);
APIRET32 DosQueryFSAttach(const char *device, std::uint32_t ordinal,
                          std::uint32_t level, void *buffer,
                          std::uint32_t *cbBuffer);

// Loads a library for the life of the process, found as RxFuncAdd finds
// it; failName gets what failed to load. 87: a null name or handle; 2: not
// found; 126: a library it needs is missing (failName names it); 127: a
// symbol it needs is missing (failName names it); 193: not a loadable
// library; 8: no memory.
APIRET16 DosLoadModule(char *failName, std::uint16_t cbFailName,
                       const char *moduleName, std::uint16_t *hmod);

// The switch list: the live user-space processes, ascending pid.
// With a null block, answers a hint of the list's size, NOT its count: the
// threads the kernel reports system-wide, had without reading any
// directory. It sizes a first block cheaply, and may be far off either
// way: a container's /proc/loadavg may say 3 while 230 processes run, or
// 4294967295; it is never more than kernel.pid_max, but even that may be
// a block that cannot be had: count with SysCountProcesses then.
// 0 when /proc cannot be read.
// With a block of cbBuf bytes, fills it (never more entries than it
// holds) and answers the entries placed. A block that comes back full may
// have had no room for more: count with SysCountProcesses
// (suite_services.h) and fill a larger one. 0, with the block's count field
// left as it was, when /proc cannot be read or memory ran out.
// The 16-bit form lists only pids that fit 16 bits.
std::uint32_t WinQuerySwitchList(HAB hab, SWBLOCK *block, std::uint32_t cbBuf);
std::uint16_t Win16QuerySwitchList(HAB hab, SWBLOCK16 *block,
                                   std::uint16_t cbBuf);

// Writes cbWrite bytes to an open file (a C library descriptor here);
// pcbActual gets how many were written, all of them unless the write
// failed part-way. 0, or the error: 112 disk full, 109 broken pipe, 6 not
// an open file, 29 any other write fault.
APIRET32 DosWrite(std::uint32_t hFile, const void *pBuffer, std::uint32_t cbWrite,
                  std::uint32_t *pcbActual);

// The value of an environment variable, in *ppszValue (the environment's
// own text: not to be changed or freed). 203: no such variable, or a null
// name.
APIRET32 DosScanEnv(const char *pszName, const char **ppszValue);
