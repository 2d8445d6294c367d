// RXQUERYFILESYSTEM: the name of the file-system driver behind a drive.
#include "arguments.h"
#include "fsqbuffer.h"

using namespace wren;

namespace {

// The answer's buffer as the OS/2 function declared it: the four 16-bit
// fields, a byte each for the name, the driver name and the attach data,
// and 128 bytes reserved, 140 in all. An answer that does not fit (a
// driver name of more than 128 characters) is a failed query: the empty
// string.
constexpr std::size_t kAnswerBufferSize = 140;

// The driver name inside the build's form of the answer.
std::string_view DriverName(const char *answer, std::size_t answerLength) {
    const std::size_t length = answerLength < kAnswerBufferSize ? answerLength : kAnswerBufferSize;
    if constexpr (kIs16)
        return FsqBufferDriver(answer, length);
    else
        return FsqBuffer2Driver(answer, length);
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
    alignas(4) char answer[kAnswerBufferSize] = {};
    SetResultText(s, DriverOf(ProfileArgCount(ac), av, answer));
    return 0;
}
WREN_EXPORT_AS(RXQUERYFILESYSTEM, RxQueryFileSystem);
