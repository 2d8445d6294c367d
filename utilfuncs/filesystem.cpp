// RXQUERYFILESYSTEM: the name of the file-system driver behind a drive.
#include <cstring>

#include "frame.h"

using namespace wren;

namespace {

constexpr std::size_t kDataBufferSize = 140;

// The driver name inside the answer: at offset 9 of an FSQBUFFER (a
// two-character drive name), or behind the device name of an FSQBUFFER2.
std::string_view DriverName(const char *DataBuffer, std::size_t answerLength) {
    std::size_t offset;
    if constexpr (kIs16) {
        offset = offsetof(FSQBUFFER, szFSDName);
    } else {
        std::uint16_t cbName = 0;
        std::memcpy(&cbName, DataBuffer + offsetof(FSQBUFFER2, cbName), sizeof cbName);
        offset = offsetof(FSQBUFFER2, szName) + cbName + 1;
    }
    std::size_t end = answerLength < kDataBufferSize ? answerLength : kDataBufferSize;
    if (offset >= end)
        return {};
    return std::string_view(DataBuffer + offset, strnlen(DataBuffer + offset, end - offset));
}

APIRET32 Query(const char *pDeviceName, char *DataBuffer, std::size_t &answerLength) {
    if constexpr (kIs16) {
        std::uint16_t Ordinal = 0, FSAInfoLevel = 1;
        std::uint16_t DataBufferLen = kDataBufferSize;
        APIRET32 rc = DosQFSAttach(pDeviceName, Ordinal, FSAInfoLevel, DataBuffer,
                                   &DataBufferLen, 0);
        answerLength = DataBufferLen;
        return rc;
    } else {
        std::uint32_t Ordinal = 0, FSAInfoLevel = 1;
        std::uint32_t DataBufferLen = kDataBufferSize;
        APIRET32 rc = DosQueryFSAttach(pDeviceName, Ordinal, FSAInfoLevel, DataBuffer,
                                       &DataBufferLen);
        answerLength = DataBufferLen;
        return rc;
    }
}

}  // namespace

WREN_ROUTINE(RxQueryFileSystem) {
    (void)f;
    (void)q;
    Bool False = 0;
    ClearResult(s);
    std::string_view driver;
    alignas(4) char DataBuffer[kDataBufferSize] = {};
    do {
        if (ac != 1)
            break;
        ArgCount avidx = static_cast<ArgCount>(ac) - 1;
        if (av[avidx].strlength != 2 || av[avidx].strptr == nullptr)
            break;
        char Disk[3] = {av[avidx].strptr[0], av[avidx].strptr[1], '\0'};
        const char *pDeviceName = Disk;
        std::size_t answerLength = 0;
        if (Query(pDeviceName, DataBuffer, answerLength) != NO_ERROR)
            break;
        driver = DriverName(DataBuffer, answerLength);
    } while (False);
    SetResultText(s, driver);
    return 0;
}
WREN_EXPORT_AS(RXQUERYFILESYSTEM, RxQueryFileSystem);
