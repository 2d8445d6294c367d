#include "fake_os2.h"
#include "swblock.h"

#include "edit_reference.h"
#include "suite_services.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace fake {

std::size_t CountCalls(const std::string &service) {
    std::size_t n = 0;
    for (const Call &c : fake::S().calls)
        n += c.service == service;
    return n;
}

// Arguments are kept as 64-bit integers and texts as copies, so a record stays valid after the
// caller's buffers are gone.
static void Record(std::string service, std::vector<std::int64_t> args,
                   std::vector<std::string> texts = {}) {
    fake::S().calls.push_back({std::move(service), std::move(args), std::move(texts)});
}

template <typename Block>
static std::uint32_t FillSwitchList(Block *block, std::uint32_t cbBuf,
                                    std::size_t titleField, bool only16) {
    if (fake::S().switchLists.empty())
        return 0;
    std::vector<SwitchEntry> list = fake::S().switchLists.front();
    if (fake::S().switchLists.size() > 1)
        fake::S().switchLists.pop_front();
    if (only16) {
        std::erase_if(list, [](const SwitchEntry &e) { return e.pid > 0xFFFF; });
    }
    if (block == nullptr)
        return fake::S().countHint != 0 ? fake::S().countHint
                                        : static_cast<std::uint32_t>(list.size());
    const std::size_t room = SwEntriesThatFit<Block>(cbBuf);
    const std::size_t n = list.size() < room ? list.size() : room;
    for (std::size_t i = 0; i < n; ++i) {
        SwEntryOf<Block> e{};
        e.swctl.idProcess = static_cast<decltype(e.swctl.idProcess)>(list[i].pid);
        std::strncpy(e.swctl.szSwtitle, list[i].title.c_str(), titleField - 1);
        PutSwEntry(block, i, e);
    }
    SetSwCount(block, static_cast<SwCountOf<Block>>(n));
    return static_cast<std::uint32_t>(n);
}

// Unless a test scripts it, name editing follows the rules.
APIRET32 EditByReference(const char *source, const char *edit, char *target,
                         std::uint32_t cb) {
    std::string result = reference::EditName(source, edit);
    // The terminator needs room too: a result of 10 characters fits a cb of 11, not of 10. On
    // overflow the target is left untouched.
    if (result.size() + 1 > cb)
        return ERROR_BUFFER_OVERFLOW;
    std::memcpy(target, result.c_str(), result.size() + 1);
    return NO_ERROR;
}

}  // namespace fake

using fake::Record;

APIRET32 DosSetMaxFH(std::uint32_t cFH) {
    Record("DosSetMaxFH", {cFH});
    return fake::S().rc;
}
APIRET16 Dos16SetMaxFH(std::uint16_t cFH) {
    Record("Dos16SetMaxFH", {cFH});
    return static_cast<APIRET16>(fake::S().rc);
}
APIRET32 DosSetRelMaxFH(std::int32_t *req, std::uint32_t *total) {
    Record("DosSetRelMaxFH", {*req});
    *total = fake::S().relMaxTotal;
    return fake::S().rc;
}
APIRET32 DosKillProcess(std::uint32_t action, std::uint32_t pid) {
    Record("DosKillProcess", {action, pid});
    return fake::S().rc;
}
APIRET16 Dos16KillProcess(std::uint16_t action, std::uint16_t pid) {
    Record("Dos16KillProcess", {action, pid});
    return static_cast<APIRET16>(fake::S().rc);
}
APIRET32 DosGetInfoBlocks(TIB **pptib, PIB **pppib) {
    // Static, because the caller keeps pointers to these blocks after the return; calls share the
    // one pair.
    static TIB tib{};
    static PIB pib{};
    Record("DosGetInfoBlocks", {});
    // Set anew at each call, so a test may change the pid between calls.
    pib.pib_ulpid = fake::S().pid;
    *pptib = &tib;
    *pppib = fake::S().rc == NO_ERROR ? &pib : nullptr;
    return fake::S().rc;
}
APIRET32 DosEditName(std::uint32_t level, const char *source, const char *edit,
                     char *target, std::uint32_t cb) {
    // Recorded before the answer is chosen, so a call that a scripted editName answers is counted
    // too.
    Record("DosEditName", {level, cb}, {source, edit});
    if (fake::S().editName)
        return fake::S().editName(source, edit, target, cb);
    return fake::EditByReference(source, edit, target, cb);
}
APIRET16 Dos16EditName(std::uint16_t level, const char *source,
                       const char *edit, char *target, std::uint16_t cb) {
    Record("Dos16EditName", {level, cb}, {source, edit});
    if (fake::S().editName)
        return static_cast<APIRET16>(fake::S().editName(source, edit, target, cb));
    return static_cast<APIRET16>(fake::EditByReference(source, edit, target, cb));
}

// The answers laid out byte by byte from the OS/2 records, not by the
// product's codec (fsqbuffer.h), so that what the product reads back
// checks that codec. The 16-bit fields are little-endian, as on every
// architecture the suite is built for; iType and cbFSAData are 0.
static_assert(std::endian::native == std::endian::little);
static std::string Field16(std::size_t value) {
    return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}
static std::string Terminated(std::string_view text) { return std::string(text) + '\0'; }
// FSQBUFFER: iType, cbName, szName, cbFSDName, szFSDName, cbFSAData.
static std::string FsqBufferBytes(std::string_view name, std::string_view fsd) {
    return Field16(0) + Field16(name.size()) + Terminated(name) + Field16(fsd.size()) +
           Terminated(fsd) + Field16(0);
}
// FSQBUFFER2: iType, cbName, cbFSDName, cbFSAData, szName, szFSDName.
static std::string FsqBuffer2Bytes(std::string_view name, std::string_view fsd) {
    return Field16(0) + Field16(name.size()) + Field16(fsd.size()) + Field16(0) +
           Terminated(name) + Terminated(fsd);
}

APIRET16 DosQFSAttach(const char *device, std::uint16_t, std::uint16_t level,
                      void *buffer, std::uint16_t *cb, std::uint32_t reserved) {
    Record("DosQFSAttach", {level, *cb, reserved}, {device});
    if (fake::S().rc != NO_ERROR)
        return static_cast<APIRET16>(fake::S().rc);
    const std::string answer = FsqBufferBytes(device, fake::S().fsdName);
    if (answer.size() > *cb)
        return ERROR_BUFFER_OVERFLOW;
    std::memcpy(buffer, answer.data(), answer.size());
    *cb = static_cast<std::uint16_t>(answer.size());
    return NO_ERROR;
}
APIRET32 DosQueryFSAttach(const char *device, std::uint32_t, std::uint32_t level,
                          void *buffer, std::uint32_t *cb) {
    Record("DosQueryFSAttach", {level, *cb}, {device});
    if (fake::S().rc != NO_ERROR)
        return fake::S().rc;
    const std::string answer = FsqBuffer2Bytes(device, fake::S().fsdName);
    if (answer.size() > *cb)
        return ERROR_BUFFER_OVERFLOW;
    std::memcpy(buffer, answer.data(), answer.size());
    *cb = static_cast<std::uint32_t>(answer.size());
    return NO_ERROR;
}

APIRET16 DosLoadModule(char *, std::uint16_t, const char *name, std::uint16_t *) {
    Record("DosLoadModule", {}, {name});
    return static_cast<APIRET16>(fake::S().rc);
}

std::uint32_t WinQuerySwitchList(HAB hab, SWBLOCK *block, std::uint32_t cb) {
    // The block is recorded as 0 or 1, which tells a counting query from a filling one.
    Record("WinQuerySwitchList", {hab, block != nullptr, cb});
    return fake::FillSwitchList(block, cb, sizeof(SWCNTRL::szSwtitle), false);
}
std::uint16_t Win16QuerySwitchList(HAB hab, SWBLOCK16 *block, std::uint16_t cb) {
    Record("Win16QuerySwitchList", {hab, block != nullptr, cb});
    return static_cast<std::uint16_t>(
        fake::FillSwitchList(block, cb, sizeof(SWCNTRL16::szSwtitle), true));
}

// The environment and the file system are the test's own.
APIRET32 DosScanEnv(const char *name, const char **value) {
    // A null name is answered as not found, since getenv must not be given one. The value handed
    // out belongs to the environment and is not the caller's to free.
    const char *found = name != nullptr ? std::getenv(name) : nullptr;
    if (found == nullptr)
        return ERROR_ENVVAR_NOT_FOUND;
    *value = found;
    return NO_ERROR;
}
bool SysIsRegularFile(const char *path) {
    struct stat answer {};
    return stat(path, &answer) == 0 && S_ISREG(answer.st_mode);
}

// True for a directory as well, unlike SysIsRegularFile; both follow symbolic links.
bool SysFileExists(const char *path) {
    struct stat answer {};
    return stat(path, &answer) == 0;
}

// The list as it is now, counted: a query of its own, which takes its
// turn in the script like the others.
std::uint32_t SysCountProcesses(std::uint32_t maxPid) {
    Record("SysCountProcesses", {maxPid});
    if (fake::S().switchLists.empty())
        return 0;
    const std::vector<fake::SwitchEntry> list = fake::S().switchLists.front();
    if (fake::S().switchLists.size() > 1)
        fake::S().switchLists.pop_front();
    // The limit itself is included: pids 5 and 70000 with maxPid 65535 give 1.
    return static_cast<std::uint32_t>(std::count_if(
        list.begin(), list.end(), [&](const fake::SwitchEntry &e) { return e.pid <= maxPid; }));
}

// The list as it is now, its entries in the range counted, as
// SysCountProcesses counts them.
std::int64_t SysCountListable(std::uint32_t above, std::uint32_t upTo) {
    Record("SysCountListable", {above, upTo});
    if (fake::S().switchLists.empty())
        return -1;
    const std::vector<fake::SwitchEntry> list = fake::S().switchLists.front();
    if (fake::S().switchLists.size() > 1)
        fake::S().switchLists.pop_front();
    return std::count_if(list.begin(), list.end(), [&](const fake::SwitchEntry &e) {
        return e.pid > above && e.pid <= upTo;
    });
}

APIRET32 DosWrite(std::uint32_t hFile, const void *buffer, std::uint32_t cb,
                  std::uint32_t *actual) {
    std::uint32_t allowed = cb;
    // A reference, so that what this call writes is taken off the budget of later ones. With a
    // budget of 10, a write of 4 succeeds and leaves 6; a write of 8 then puts out 6 bytes and
    // returns ERROR_DISK_FULL.
    long long &budget = fake::S().writeBudget;
    if (budget >= 0 && budget < static_cast<long long>(cb))
        allowed = static_cast<std::uint32_t>(budget);
    std::uint32_t written = 0;
    // write may take fewer bytes than asked, so the rest is offered again until it is all out or a
    // call makes no progress.
    while (written < allowed) {
        ssize_t n = ::write(static_cast<int>(hFile), static_cast<const char *>(buffer) + written,
                            allowed - written);
        if (n <= 0)
            break;
        written += static_cast<std::uint32_t>(n);
    }
    // An unlimited budget must stay negative. A limited one cannot fall below 0, as written never
    // exceeds it.
    if (budget >= 0)
        budget -= written;
    fake::S().writes.push_back(written);
    *actual = written;
    return written == cb ? NO_ERROR : ERROR_DISK_FULL;
}

// The streams as they are: the signals are the platform's business.
int SysFlushStream(FILE *stream) { return std::fflush(stream); }
int SysCloseStream(FILE *stream) { return std::fclose(stream); }
int SysPrintStream(FILE *stream, const char *format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    const int rc = std::vfprintf(stream, format, arguments);
    va_end(arguments);
    return rc;
}

// ---- The variable pool -----------------------------------------------------

// One request of a chain; its flags, in shvret and returned.
static APIRET PoolBlock(PSHVBLOCK block, bool convention16) {
    // Counted before the limit is tested, and fetches count as well: with poolAnswersBefore at 2,
    // requests 1 and 2 are answered and a set that comes third is refused. A refused set is not
    // added to poolSets.
    ++fake::S().poolRequests;
    if (block->shvcode == RXSHV_SYSET) {
        const bool refused = (fake::S().poolAnswersBefore >= 0 &&
                              fake::S().poolRequests > fake::S().poolAnswersBefore) ||
                             (!fake::S().poolRefuses.empty() &&
                              std::string_view(block->shvname.strptr, block->shvname.strlength) ==
                                  fake::S().poolRefuses);
        if (refused) {
            block->shvret = RXSHV_BADN;
            return RXSHV_BADN;
        }
        fake::S().poolSets.push_back(
            {std::string(block->shvname.strptr, block->shvname.strlength),
             std::string(block->shvvalue.strptr, block->shvvalue.strlength)});
        return 0;
    }
    if (block->shvcode != RXSHV_NEXTV)
        return RXSHV_BADF;
    fake::PoolReply reply;
    if (fake::S().poolNeverEnds) {
        // The request number makes each name new: V1, V2 and so on.
        reply = {std::string("V").append(std::to_string(fake::S().poolRequests)), "x", 0};
    } else if (fake::S().poolReplies.empty()) {
        reply.flags = RXSHV_LVAR;
    } else {
        reply = fake::S().poolReplies.front();
        fake::S().poolReplies.pop_front();
    }
    block->shvret = reply.flags;
    // The last-variable answer carries no variable: name and value buffers and their lengths stay
    // as they were.
    if (reply.flags & RXSHV_LVAR)
        return RXSHV_LVAR;
    // RXVAR's callers give the capacities in the strlength fields, the others in shvnamelen and
    // shvvaluelen; the lengths come back in the opposite pair. Cutting to the capacity sets no
    // flag by itself: RXSHV_TRUNC is reported if the scripted reply has it.
    std::size_t nameCap = convention16 ? block->shvname.strlength : block->shvnamelen;
    std::size_t valueCap = convention16 ? block->shvvalue.strlength : block->shvvaluelen;
    std::size_t nameLen = reply.name.size() < nameCap ? reply.name.size() : nameCap;
    std::size_t valueLen = reply.value.size() < valueCap ? reply.value.size() : valueCap;
    std::memcpy(block->shvname.strptr, reply.name.data(), nameLen);
    std::memcpy(block->shvvalue.strptr, reply.value.data(), valueLen);
    if (convention16) {
        block->shvnamelen = nameLen;
        // The full length, even when the copy was cut: a value of 300 bytes in a buffer of 256
        // reports 300 here, but 256 in the other convention.
        block->shvvaluelen = reply.value.size();  // as delivered by the pool
    } else {
        block->shvname.strlength = nameLen;
        block->shvvalue.strlength = valueLen;
    }
    return block->shvret;
}

// As the interpreters do: every request of the chain, whatever the answer
// to one, the flags of all of them returned together.
static APIRET PoolRequest(PSHVBLOCK block, bool convention16) {
    ++fake::S().poolCalls;
    if (fake::S().poolUnavailable) {
        // The whole chain counts as one request here, however many blocks it has.
        ++fake::S().poolRequests;
        return RXSHV_NOAVL;  // and the block untouched
    }
    APIRET rc = 0;
    for (PSHVBLOCK b = block; b != nullptr; b = b->shvnext)
        rc |= PoolBlock(b, convention16);
    return rc;
}

std::int16_t RXVAR(PSHVBLOCK block) {
    return static_cast<std::int16_t>(PoolRequest(block, true));
}

extern "C" APIRET APIENTRY RexxVariablePool(PSHVBLOCK block) {
    return PoolRequest(block, false);
}

extern "C" PVOID APIENTRY RexxAllocateMemory(ULONG size) { return std::malloc(size); }

APIRET RexxPoolRequest(PSHVBLOCK block) { return PoolRequest(block, false); }
PVOID RexxResultMemory(ULONG size) {
    // Only this entry obeys noResultMemory; RexxAllocateMemory above does not look at it. Blocks
    // from either come from malloc, so RexxFreeMemory can release both.
    if (fake::S().noResultMemory)
        return nullptr;
    return std::malloc(size);
}
extern "C" APIRET APIENTRY RexxFreeMemory(PVOID block) {
    std::free(block);
    return 0;
}
