// RXQUERYFILESYSTEM: the name of the file-system driver behind a drive.
#include <cstring>

#include "frame.h"

using namespace wren;

namespace {

constexpr std::size_t kAnswerBufferSize = 140;

// The driver name inside the answer: at offset 9 of an FSQBUFFER (a
// two-character drive name), or behind the device name of an FSQBUFFER2.
std::string_view DriverName(const char *answer, std::size_t answerLength) {
    std::size_t offset;
    if constexpr (kIs16) {
        offset = offsetof(FSQBUFFER, szFSDName);
    } else {
        std::uint16_t cbName = 0;
        std::memcpy(&cbName, answer + offsetof(FSQBUFFER2, cbName), sizeof cbName);
        offset = offsetof(FSQBUFFER2, szName) + cbName + 1;
    }
    const std::size_t end = answerLength < kAnswerBufferSize ? answerLength : kAnswerBufferSize;
    if (offset >= end)
        return {};
    return std::string_view(answer + offset, strnlen(answer + offset, end - offset));
}

// The build's form of the query, by name at information level 1.
APIRET32 QueryDrive(const char *drive, char *answer, std::size_t &answerLength) {
    if constexpr (kIs16) {
        std::uint16_t length = kAnswerBufferSize;
        const APIRET32 rc = DosQFSAttach(drive, 0, FSAIL_QUERYNAME, answer, &length, 0);
        answerLength = length;
        return rc;
    } else {
        std::uint32_t length = kAnswerBufferSize;
        const APIRET32 rc = DosQueryFSAttach(drive, 0, FSAIL_QUERYNAME, answer, &length);
        answerLength = length;
        return rc;
    }
}

// The driver name for the one argument, or empty text for a bad call or a
// failed query.
std::string_view DriverOf(ArgCount ac, PRXSTRING av, char *answer) {
    if (ac != 1 || av[0].strlength != 2 || av[0].strptr == nullptr)
        return {};
    const char drive[3] = {av[0].strptr[0], av[0].strptr[1], '\0'};
    std::size_t answerLength = 0;
    if (QueryDrive(drive, answer, answerLength) != NO_ERROR)
        return {};
    return DriverName(answer, answerLength);
}

}  // namespace

WREN_ROUTINE(RxQueryFileSystem) {
    (void)f;
    (void)q;
    ClearResult(s);
    alignas(4) char answer[kAnswerBufferSize] = {};
    SetResultText(s, DriverOf(static_cast<ArgCount>(ac), av, answer));
    return 0;
}
WREN_EXPORT_AS(RXQUERYFILESYSTEM, RxQueryFileSystem);
