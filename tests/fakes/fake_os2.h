// Test doubles of the OS/2 services and of Regina's variable pool. They
// record every call with its arguments and answer from a script, so a test
// can show which calls reach the system, with what, and that a rejected
// call reaches none.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "os2_services.h"
#include "rexx_iface.h"

namespace fake {

struct Call {
    std::string service;
    std::vector<std::int64_t> args;
    std::vector<std::string> texts;
};

struct SwitchEntry {
    std::uint32_t pid;
    std::string title;
};

struct PoolSet {
    std::string name;
    std::string value;
};

// One scripted fetch-next reply.
struct PoolReply {
    std::string name;
    std::string value;
    std::uint8_t flags = 0;
};

struct State {
    std::vector<Call> calls;

    APIRET32 rc = NO_ERROR;                // answer of the Dos* services
    std::uint32_t relMaxTotal = 0;         // what DosSetRelMaxFH stores
    std::uint32_t pid = 4242;              // DosGetInfoBlocks
    std::function<APIRET32(const char *, const char *, char *, std::uint32_t)>
        editName;                          // DosEditName; null: copy source
    std::string fsdName = "ext4";          // DosQ*FSAttach answer

    // WinQuerySwitchList: the list of each query in turn; the last stays.
    std::deque<std::vector<SwitchEntry>> switchLists;
    std::uint32_t countHint = 0;           // the count query's answer; 0: the list's size

    std::vector<PoolSet> poolSets;         // set requests, in order
    std::deque<PoolReply> poolReplies;     // fetch-next script
    bool poolNeverEnds = false;            // endless variables, no last flag
    bool poolUnavailable = false;          // no macro running: RXSHV_NOAVL
    int poolAnswersBefore = -1;            // then RXSHV_BADN to every set; -1: none refused
    std::string poolRefuses;               // RXSHV_BADN to the set of this name only
    int poolRequests = 0;                  // request blocks
    int poolCalls = 0;                     // calls, each with a chain of blocks

    bool noResultMemory = false;           // RexxResultMemory gives null
    // DosWrite writes for real, but only this many bytes in all before it
    // fails as a full disk would; -1: no limit.
    long long writeBudget = -1;
    std::vector<std::uint32_t> writes;     // the bytes each DosWrite took

    // The heap is not a service call: its requests (SysAlloc and
    // SysRealloc alike) are kept apart.
    std::vector<std::size_t> allocSizes;   // every request, in order
    int failAllocAfter = -1;               // every request fails after N successes
    int refuseAllocAt = -1;                // request N (from 0) fails, and no other
    int allocations = 0;                   // the requests that succeeded
    int frees = 0;                         // the blocks SysFree gave back
};

State &S();
void Reset();
std::size_t CountCalls(const std::string &service);

}  // namespace fake
