// REXXDUMP: writes the calling program's variables, one line each, to
// standard output, standard error or a file, and returns how many it wrote.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

#include "ascii.h"
#include "decimal.h"
#include "os2_services.h"
#include "render.h"
#include "result.h"
#include "rexx_iface.h"

namespace {

constexpr std::uint32_t kValueBufferSize = 65512;
constexpr std::uint32_t kNameCapacity = 250;
constexpr std::uint32_t kMaxRequests = 500;  // replies looked at
constexpr std::int32_t kMaxWritten = 100;    // the walk stops once past this: 101 lines

const char kMemoryError[] = "***REXXDUMP: Memory allocation error, no value received\n";
const char kWriteError[] = "***REXXDUMP: Error writing REXXfile, file=%s\n";

struct HeapFree {
    void operator()(char *p) const { SysFree(p); }
};
using HeapText = std::unique_ptr<char, HeapFree>;

// A copy of text, zero-terminated, sized to it.
HeapText CopyText(std::string_view text) {
    HeapText copy(static_cast<char *>(SysAlloc(text.size() + 1)));
    if (copy) {
        if (!text.empty())
            std::memcpy(copy.get(), text.data(), text.size());
        copy.get()[text.size()] = '\0';
    }
    return copy;
}

struct Options {
    bool noSummary = false;
    bool toFile = false;
    HeapText fileName;
    const char *fileMode = "w";
    HeapText excludePattern;  // null: nothing excluded
    HeapText includePattern;  // null: everything included
    bool skipEmpty = false;
    std::uint16_t expandControls = 1;
    std::uint16_t dotControls = 0;
    FILE *out = stdout;
};

// Reads one argument into the options; false when memory ran out.
bool ReadArgument(std::string_view argument, Options &o) {
    const std::string_view prefix = argument.substr(0, 3);
    const std::string_view rest = argument.substr(prefix.size());
    if (EqualsIgnoringAsciiCase(prefix, "-F:")) {
        o.fileName = CopyText(rest);
        o.toFile = true;
        o.noSummary = true;
        return o.fileName != nullptr;
    }
    if (EqualsIgnoringAsciiCase(prefix, "-X:")) {
        o.excludePattern = CopyText(rest);
        return o.excludePattern != nullptr;
    }
    if (EqualsIgnoringAsciiCase(argument, "-NOH")) {
        o.noSummary = true;
    } else if (EqualsIgnoringAsciiCase(argument, "-APP")) {
        o.fileMode = "a";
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
        o.includePattern = CopyText(argument);
        return o.includePattern != nullptr;
    }
    return true;
}

bool ReadArguments(std::int16_t ac, PRXSTRING av, Options &o) {
    for (std::int32_t count = 0; count < ac; ++count) {
        if (av[count].strlength == 0 || av[count].strptr == nullptr)
            continue;
        std::string_view argument(av[count].strptr, av[count].strlength);
        argument = argument.substr(0, argument.find('\0'));
        if (!ReadArgument(argument, o))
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

void ReportWriteError(const Options &o) { std::fprintf(stderr, kWriteError, Destination(o)); }

// One line a variable, handed to the stream whole and written through, so
// that a line counts only once it has reached the file: a full disk or a
// closed pipe is seen at the line it refuses. Names are rendered in the
// mode of the values. False when the line could not be written.
bool WriteLine(const SHVBLOCK &block, std::uint32_t nameLength, std::uint32_t valueLength,
               const Options &o) {
    Sink line(o.out);
    RenderText(line, block.shvname.strptr, nameLength, o.expandControls, o.dotControls);
    line.Put(" = ", 3);
    if (block.shvret & RXSHV_MEMFL) {
        line.Flush();  // the message follows what is written, also with -ERR
        std::fputs(kMemoryError, stderr);
        // End the line, so that the next variable does not run on in it.
        line.Put("\n", 1);
        return line.Commit();
    }
    line.Put("\"", 1);
    RenderText(line, block.shvvalue.strptr, valueLength, o.expandControls, o.dotControls);
    line.Put("\"\n", 2);
    return line.Commit();
}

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

std::int32_t WalkPool(char *buffer, const Options &o, bool *failed) {
    char namebuf[kNameCapacity + 1];
    SHVBLOCK block{};
    block.shvcode = RXSHV_NEXTV;
    block.shvnext = nullptr;
    std::uint32_t total = 0;
    std::int32_t count = 0;
    for (;;) {
        block.shvret = 0;
        MAKERXSTRING(block.shvname, namebuf, kNameCapacity);
        MAKERXSTRING(block.shvvalue, buffer, kValueBufferSize);
        block.shvnamelen = 0;
        block.shvvaluelen = 0;
        const std::int16_t rc = RXVAR(&block);
        if (++total > kMaxRequests || !PoolAnswered(rc, block.shvret))
            break;
        const bool last = (block.shvret & RXSHV_LVAR) != 0;
        if (!last) {
            // Never more than the buffers hold, whatever the reply says.
            auto nameLength = static_cast<std::uint32_t>(
                block.shvnamelen < kNameCapacity ? block.shvnamelen : kNameCapacity);
            auto valueLength = static_cast<std::uint32_t>(
                block.shvvaluelen < kValueBufferSize ? block.shvvaluelen : kValueBufferSize);
            // The name as the reply points at it, kept in namebuf, where it
            // can be terminated for matching.
            if (block.shvname.strptr != namebuf && block.shvname.strptr != nullptr)
                std::memmove(namebuf, block.shvname.strptr, nameLength);
            block.shvname.strptr = namebuf;
            namebuf[nameLength] = '\0';
            if (Wanted(namebuf, nameLength, valueLength, o)) {
                if (!WriteLine(block, nameLength, valueLength, o)) {
                    ReportWriteError(o);
                    *failed = true;
                    break;
                }
                ++count;
                if (count > kMaxWritten)
                    break;
            }
        }
        if (last)
            break;
    }
    return count;
}

std::uint32_t Dump(std::int16_t ac, PRXSTRING av) {
    HeapText buffer(static_cast<char *>(SysAlloc(kValueBufferSize)));
    Options o;
    if (!buffer || !ReadArguments(ac, av, o)) {
        std::fputs(kMemoryError, stderr);
        return 0;
    }
    if (o.toFile) {
        FILE *file = std::fopen(o.fileName.get(), o.fileMode);
        if (file == nullptr) {
            std::fprintf(stderr, "***REXXDUMP: Error opening REXXfile, file=%s\n",
                         o.fileName.get());
            // Standard output even after -ERR; NoHeader stays set.
            o.toFile = false;
            o.out = stdout;
        } else {
            // Unbuffered: each line goes to the file in one write, so what
            // the walk counts is what the file holds.
            std::setvbuf(file, nullptr, _IONBF, 0);
            o.out = file;
        }
    }
    bool failed = false;
    std::int32_t count = WalkPool(buffer.get(), o, &failed);
    if (!o.noSummary && !failed) {
        if (std::fprintf(o.out, "REXXDUMP complete, total variables = %lu\n",
                         static_cast<unsigned long>(count)) < 0 ||
            std::fflush(o.out) != 0) {
            ReportWriteError(o);
            failed = true;
        }
    }
    if (o.toFile && std::fclose(o.out) != 0 && !failed)
        ReportWriteError(o);
    return static_cast<std::uint32_t>(count);
}

}  // namespace

WREN_ENTRY(REXXDUMP) {
    (void)f;
    (void)q;
    SetResultUnsigned(s, Dump(static_cast<std::int16_t>(ac), av));
    return 0;
}
