#include "linewriter.h"

#include "os2_services.h"
#include "suite_services.h"

LineWriter::LineWriter(FILE *out, std::size_t longestLine)
    : handle_(fileno(out)), longestLine_(longestLine) {
    if (SysFlushStream(out) != 0)
        failed_ = true;
}

void LineWriter::PutAcrossBlocks(const char *text, std::size_t n) {
    while (n > 0 && !failed_) {
        // The lines before make way first: the line is cut only when it
        // does not fit a block of its own.
        if (n > capacity_ - used_ && lineStart_ > 0) {
            WriteWholeLines();
            continue;
        }
        if (used_ == capacity_) {
            OutgrowBlock();
            continue;
        }
        const std::size_t room = capacity_ - used_;
        const std::size_t take = n < room ? n : room;
        std::memcpy(buffer_ + used_, text, take);
        used_ += take;
        text += take;
        n -= take;
    }
}

char *LineWriter::MakeRoom(std::size_t want, std::size_t &got) {
    if (capacity_ - used_ < want && lineStart_ > 0)
        WriteWholeLines();
    // Less room than wanted is given while there is some: a line that
    // ends within the block takes no long block.
    if (used_ == capacity_)
        OutgrowBlock();
    got = capacity_ - used_;
    return failed_ ? nullptr : buffer_ + used_;
}

void LineWriter::OutgrowBlock() {
    if (buffer_ == block_ && longestLine_ > kBlockSize) {
        if (!longBlock_)
            longBlock_.reset(static_cast<char *>(SysAlloc(longestLine_)));
        if (!longBlock_) {
            // Nothing of the line has gone out: it is not written in
            // pieces, and nothing after it is.
            failed_ = true;
            outOfMemory_ = true;
            return;
        }
        std::memcpy(longBlock_.get(), block_, used_);
        buffer_ = longBlock_.get();
        capacity_ = longestLine_;
        return;
    }
    WritePiece();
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
                                    : DosWrite(static_cast<std::uint32_t>(handle_), buffer_,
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
    std::memmove(buffer_, buffer_ + n, used_ - n);
    used_ -= n;
    lineStart_ = lineStart_ > n ? lineStart_ - n : 0;
}
