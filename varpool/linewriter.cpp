#include "linewriter.h"

#include "os2_services.h"

LineWriter::LineWriter(FILE *out) : handle_(fileno(out)) {
    if (SysFlushStream(out) != 0)
        failed_ = true;
}

void LineWriter::PutAcrossBlocks(const char *text, std::size_t n) {
    while (n > 0 && !failed_) {
        const std::size_t room = kBlockSize - used_;
        const std::size_t take = n < room ? n : room;
        std::memcpy(block_ + used_, text, take);
        used_ += take;
        text += take;
        n -= take;
        if (used_ == kBlockSize)
            Flush();
    }
}

bool LineWriter::Flush() {
    if (failed_ || used_ == 0)
        return !failed_;
    std::uint32_t actual = 0;
    const APIRET32 rc = handle_ < 0 ? ERROR_INVALID_HANDLE
                                    : DosWrite(static_cast<std::uint32_t>(handle_), block_,
                                               static_cast<std::uint32_t>(used_), &actual);
    // The ends lie in ascending order: those within the bytes written are
    // the lines that are whole in the file.
    std::size_t whole = 0;
    while (whole < pendingLines_ && lineEnds_[whole] <= actual)
        ++whole;
    linesWritten_ += whole;
    pendingLines_ = 0;
    used_ = 0;
    if (rc != NO_ERROR)
        failed_ = true;
    return !failed_;
}
