#include "linewriter.h"

#include "os2_services.h"

LineWriter::LineWriter(FILE *out) : handle_(fileno(out)) {
    if (SysFlushStream(out) != 0)
        failed_ = true;
}

void LineWriter::PutAcrossBlocks(const char *text, std::size_t n) {
    while (n > 0 && !failed_) {
        // The lines before make way first: the line is cut only when it
        // does not fit a block of its own.
        if (n > kBlockSize - used_ && lineStart_ > 0) {
            WriteWholeLines();
            continue;
        }
        if (used_ == kBlockSize) {
            WritePiece();
            continue;
        }
        const std::size_t room = kBlockSize - used_;
        const std::size_t take = n < room ? n : room;
        std::memcpy(block_ + used_, text, take);
        used_ += take;
        text += take;
        n -= take;
    }
}

char *LineWriter::MakeRoom(std::size_t want, std::size_t &got) {
    if (kBlockSize - used_ < want && lineStart_ > 0)
        WriteWholeLines();
    if (used_ == kBlockSize)
        WritePiece();
    got = kBlockSize - used_;
    return failed_ ? nullptr : block_ + used_;
}

void LineWriter::WritePiece() {
    WriteOut(used_);
    linePieces_ = true;
}

bool LineWriter::Flush() {
    WriteOut(used_);
    return !failed_;
}

void LineWriter::WriteOut(std::size_t n) {
    if (failed_ || n == 0)
        return;
    std::uint32_t actual = 0;
    const APIRET32 rc = handle_ < 0 ? ERROR_INVALID_HANDLE
                                    : DosWrite(static_cast<std::uint32_t>(handle_), block_,
                                               static_cast<std::uint32_t>(n), &actual);
    // The ends lie in ascending order, all within the n bytes: those
    // within the bytes written are the lines that are whole in the file.
    std::size_t whole = 0;
    while (whole < pendingLines_ && lineEnds_[whole] <= actual)
        ++whole;
    linesWritten_ += whole;
    pendingLines_ = 0;
    if (rc != NO_ERROR) {
        failed_ = true;
        return;
    }
    std::memmove(block_, block_ + n, used_ - n);
    used_ -= n;
    lineStart_ = lineStart_ > n ? lineStart_ - n : 0;
}
