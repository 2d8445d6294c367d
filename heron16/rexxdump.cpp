// REXXDUMP: writes the calling program's variables, one line each, to
// standard output, standard error or a file, and returns how many it wrote.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "ascii.h"
#include "heap.h"
#include "linewriter.h"
#include "render.h"
#include "wildcardcmp.h"
#include "result.h"
#include "rexx_iface.h"
#include "suite_services.h"

namespace {

// The OS/2 function's buffers, whose capacities it gave the pool: a value
// of up to 65512 bytes (a 64 KB segment less 24), a name of up to 250
// characters (251 bytes with its terminator). Longer ones are shown cut to
// them; no more is ever read than they hold.
constexpr std::uint32_t kValueBufferSize = 65512;
constexpr std::uint32_t kNameCapacity = 250;
constexpr std::uint32_t kMaxRequests = 500;  // replies looked at
constexpr std::int32_t kMaxWritten = 100;    // the walk stops once past this: 101 lines
// The longest line: a name and a value of every character shown at its
// longest, " = \"" and "\"\n", and the word that rendering stores past
// its end.
constexpr std::size_t kLongestLine =
    kLongestShown * (kNameCapacity + kValueBufferSize) + 6 + sizeof(std::uint64_t);

const char kMemoryError[] = "***REXXDUMP: Memory allocation error, no value received\n";
const char kOpenError[] = "***REXXDUMP: Error opening REXXfile, file=%s\n";
const char kWriteError[] = "***REXXDUMP: Error writing REXXfile, file=%s\n";
const char kSummary[] = "REXXDUMP complete, total variables = %lu\n";

struct Options {
    bool noSummary = false;
    bool toFile = false;
    HeapText fileName;
    // "e": close-on-exec, so that a program another thread of the
    // interpreter starts while the dump runs is handed no descriptor of it.
    const char *fileMode = "we";
    HeapText excludePattern;  // null: nothing excluded
    HeapText includePattern;  // null: everything included
    bool skipEmpty = false;
    std::uint16_t expandControls = 1;
    std::uint16_t dotControls = 0;
    FILE *out = stdout;
};

// Reads one argument into the options; false when memory ran out.
bool ReadArgument(std::string_view argument, Options &o) {
    const std::string_view prefix(argument.data(), argument.size() < 3 ? argument.size() : 3);
    std::string_view rest = argument;
    rest.remove_prefix(prefix.size());
    if (EqualsIgnoringAsciiCase(prefix, "-F:")) {
        o.fileName = HeapCopy(rest);
        o.toFile = true;
        o.noSummary = true;
        return o.fileName != nullptr;
    }
    if (EqualsIgnoringAsciiCase(prefix, "-X:")) {
        o.excludePattern = HeapCopy(rest);
        return o.excludePattern != nullptr;
    }
    if (EqualsIgnoringAsciiCase(argument, "-NOH")) {
        o.noSummary = true;
    } else if (EqualsIgnoringAsciiCase(argument, "-APP")) {
        o.fileMode = "ae";
    } else if (EqualsIgnoringAsciiCase(argument, "-NOZ")) {
        o.skipEmpty = true;
    } else if (EqualsIgnoringAsciiCase(argument, "-ERR")) {
        o.out = stderr;
    } else if (EqualsIgnoringAsciiCase(argument, "-DOT")) {
        o.dotControls = 1;
        o.expandControls = 0;
    } else if (EqualsIgnoringAsciiCase(argument, "-NCX")) {
        o.expandControls = 0;
    } else {
        o.includePattern = HeapCopy(argument);
        return o.includePattern != nullptr;
    }
    return true;
}

// Every argument is read, however many the interpreter passes (ooRexx
// passes more than 65,535): no count is narrowed to 16 bits, for no
// argument may fail the dump.
bool ReadArguments(ULONG ac, PRXSTRING av, Options &o) {
    for (ULONG count = 0; count < ac; ++count) {
        if (av[count].strlength == 0 || av[count].strptr == nullptr)
            continue;
        // An argument is read as terminated text: a zero byte ends it.
        if (!ReadArgument(ArgText(av[count]), o))
            return false;
    }
    return true;
}

// The filters, in order; the name is matched on a scratch copy, since the
// match turns its text into capitals and the line shows the name as it is.
bool Wanted(const char *name, std::size_t nameLength, std::uint32_t valueLength,
            const Options &o) {
    char scratch[kNameCapacity + 1];
    if (o.includePattern) {
        std::memcpy(scratch, name, nameLength + 1);
        if (WildCardCmp(scratch, o.includePattern.get()) == 0)
            return false;
    }
    if (o.excludePattern) {
        std::memcpy(scratch, name, nameLength + 1);
        if (WildCardCmp(scratch, o.excludePattern.get()) != 0)
            return false;
    }
    return !(o.skipEmpty && valueLength == 0);
}

// Where the lines go, as the write-error message names it.
const char *Destination(const Options &o) {
    if (o.toFile)
        return o.fileName.get();
    return o.out == stderr ? "<standard error>" : "<standard output>";
}

void ReportWriteError(const Options &o) { SysPrintStream(stderr, kWriteError, Destination(o)); }

// One fetch-next reply as the walk reads it.
struct Reply {
    bool answered;              // false: no pool, or a request that failed
    bool variable;              // false: the pool has ended, or answered nothing
    bool noValue;               // the pool had no memory for the value
    std::uint32_t nameLength;   // both within their buffers, whatever the
    std::uint32_t valueLength;  // reply says
};

// The answers a walk goes on from: a variable (perhaps cut short, or
// without its value for want of memory) or the end of the pool. Anything
// else, such as a pool that is not available because no macro is
// running, has answered nothing, and ends the walk.
bool PoolAnswered(std::int16_t rc, std::uint8_t flags) {
    constexpr unsigned kAnswers = RXSHV_TRUNC | RXSHV_MEMFL | RXSHV_LVAR;
    if (rc == RXSHV_NOAVL)
        return false;
    return (static_cast<unsigned>(rc) & ~kAnswers) == 0 && (flags & ~kAnswers) == 0;
}

// Asks the pool for the next variable: its name into namebuf, terminated
// there for matching, and its value into buffer.
Reply FetchNext(SHVBLOCK &block, char *namebuf, char *buffer) {
    block.shvcode = RXSHV_NEXTV;
    block.shvnext = nullptr;
    block.shvret = 0;
    MAKERXSTRING(block.shvname, namebuf, kNameCapacity);
    MAKERXSTRING(block.shvvalue, buffer, kValueBufferSize);
    block.shvnamelen = 0;
    block.shvvaluelen = 0;
    const std::int16_t rc = RXVAR(&block);
    if (!PoolAnswered(rc, block.shvret))
        return Reply{};
    if ((block.shvret & RXSHV_LVAR) != 0)
        return Reply{true, false, false, 0, 0};
    Reply reply{true, true, (block.shvret & RXSHV_MEMFL) != 0, 0, 0};
    reply.nameLength = static_cast<std::uint32_t>(
        block.shvnamelen < kNameCapacity ? block.shvnamelen : kNameCapacity);
    reply.valueLength = static_cast<std::uint32_t>(
        block.shvvaluelen < kValueBufferSize ? block.shvvaluelen : kValueBufferSize);
    // The pool may answer with a name of its own.
    if (block.shvname.strptr != namebuf && block.shvname.strptr != nullptr)
        std::memmove(namebuf, block.shvname.strptr, reply.nameLength);
    block.shvname.strptr = namebuf;
    namebuf[reply.nameLength] = '\0';
    return reply;
}

// One line a variable. Names are rendered in the mode of the values.
void WriteLine(LineWriter &out, const SHVBLOCK &block, const Reply &reply, const Options &o) {
    print_RXSTRING(block.shvname, reply.nameLength, o.expandControls, o.dotControls, out);
    if (reply.noValue) {
        // The line ends after " = ", so that the next variable does not
        // run on in it, and goes out whole before the message, which
        // follows it also with -ERR.
        out.Put(" = \n", 4);
        out.EndLine();
        out.Flush();
        SysPrintStream(stderr, "%s", kMemoryError);
        return;
    }
    out.Put(" = \"", 4);
    print_RXSTRING(block.shvvalue, reply.valueLength, o.expandControls, o.dotControls, out);
    out.Put("\"\n", 2);
    out.EndLine();
}

// The variables the filters let through, one line each, from the first
// reply on, until the pool ends, a limit is reached or a write fails;
// returns how many lines were put.
std::int32_t WalkPool(SHVBLOCK &block, char *namebuf, char *buffer, Reply reply,
                      LineWriter &out, const Options &o) {
    std::int32_t count = 0;
    for (std::uint32_t total = 1;; ++total, reply = FetchNext(block, namebuf, buffer)) {
        // The request past the limit is made, but its reply is not read.
        if (total > kMaxRequests)
            break;
        if (!reply.variable)
            break;
        if (!Wanted(namebuf, reply.nameLength, reply.valueLength, o))
            continue;
        WriteLine(out, block, reply, o);
        if (out.failed())
            break;
        if (++count > kMaxWritten)
            break;
    }
    return count;
}

// Opens the file named with -F: and makes it the destination; a file
// that cannot be opened leaves the lines to standard output. False when
// the open failed for want of memory: that is the dump's memory failure,
// not a file that cannot be opened.
bool OpenDestination(Options &o) {
    if (!o.toFile)
        return true;
    FILE *file = std::fopen(o.fileName.get(), o.fileMode);
    if (file != nullptr) {
        o.out = file;
        return true;
    }
    if (errno == ENOMEM)
        return false;
    SysPrintStream(stderr, kOpenError, o.fileName.get());
    // Standard output even after -ERR; noSummary stays set.
    o.toFile = false;
    o.out = stdout;
    return true;
}

void PutSummary(LineWriter &out, std::int32_t count) {
    char summary[64];
    const int length =
        std::snprintf(summary, sizeof summary, kSummary, static_cast<unsigned long>(count));
    out.Put(summary, static_cast<std::size_t>(length));
    out.EndLine();
}

// The number of variables written; none (the empty result) when there
// was no pool to read, so that a program tells "nothing to read" from
// "nothing matched".
struct DumpResult {
    bool poolRead;
    std::uint32_t count;
};

DumpResult Dump(ULONG ac, PRXSTRING av) {
    HeapText buffer(static_cast<char *>(SysAlloc(kValueBufferSize)));
    Options o;
    // Memory runs out before any line is written: the message, no lines.
    if (!buffer || !ReadArguments(ac, av, o)) {
        SysPrintStream(stderr, "%s", kMemoryError);
        return {true, 0};
    }
    // The pool is asked first: with none (no macro running) there is
    // nothing to dump, so nothing is written and no file is opened, which
    // in mode "w" would empty it.
    char namebuf[kNameCapacity + 1];
    SHVBLOCK block{};
    const Reply first = FetchNext(block, namebuf, buffer.get());
    if (!first.answered)
        return {false, 0};
    if (!OpenDestination(o)) {
        SysPrintStream(stderr, "%s", kMemoryError);
        return {true, 0};
    }
    LineWriter out(o.out, kLongestLine);
    const std::int32_t count = WalkPool(block, namebuf, buffer.get(), first, out, o);
    if (!o.noSummary && !out.failed())
        PutSummary(out, count);
    bool failed = !out.Flush();
    if (o.toFile && SysCloseStream(o.out) != 0)
        failed = true;
    if (out.outOfMemory())
        SysPrintStream(stderr, "%s", kMemoryError);
    else if (failed)
        ReportWriteError(o);
    // Only the lines that reached the file count; the summary line is no
    // variable.
    const auto written = static_cast<std::int32_t>(out.linesWritten());
    return {true, static_cast<std::uint32_t>(written < count ? written : count)};
}

}  // namespace

WREN_ENTRY(REXXDUMP) {
    const DumpResult dump = Dump(ac, av);
    if (dump.poolRead)
        SetResultUnsigned(s, dump.count);
    else
        SetResultText(s, "");
    return 0;
}
