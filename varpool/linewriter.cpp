#include "linewriter.h"

#include <algorithm>
#include <cstring>

#include "os2_services.h"

LineWriter::LineWriter(FILE *out) : handle_(fileno(out)) {
    if (std::fflush(out) != 0)
        failed_ = true;
}

void LineWriter::PutAcrossBlocks(const char *text, std::size_t n) {
    while (n > 0 && !failed_) {
        const std::size_t take = std::min(kBlockSize - used_, n);
        std::memcpy(block_ + used_, text, take);
        used_ += take;
        collected_ += take;
        text += take;
        n -= take;
        if (used_ == kBlockSize)
            Flush();
    }
}

void LineWriter::EndLine() {
    if (pendingLines_ == kMaxPendingLines)
        Flush();
    if (pendingLines_ < kMaxPendingLines)
        lineEnds_[pendingLines_++] = collected_;
}

bool LineWriter::Flush() {
    if (failed_ || used_ == 0)
        return !failed_;
    std::uint32_t actual = 0;
    const APIRET32 rc = handle_ < 0 ? ERROR_INVALID_HANDLE
                                    : DosWrite(static_cast<std::uint32_t>(handle_), block_,
                                               static_cast<std::uint32_t>(used_), &actual);
    written_ += actual;
    std::size_t done = 0;
    while (done < pendingLines_ && lineEnds_[done] <= written_)
        ++done;
    linesWritten_ += done;
    std::memmove(lineEnds_, lineEnds_ + done, (pendingLines_ - done) * sizeof lineEnds_[0]);
    pendingLines_ -= done;
    used_ = 0;
    if (rc != NO_ERROR)
        failed_ = true;
    return !failed_;
}
