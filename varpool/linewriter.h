// The dump's output: lines collected in blocks and written to the open
// file with DosWrite, a few writes a dump rather than one a line. A line
// counts as written only once every byte of it is: when the disk fills up
// or the reader goes away part-way, the count is exactly the lines that
// reached the file, and nothing more is written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

class LineWriter {
public:
    // Whatever the stream still holds is written first, so that the lines
    // follow what the program wrote to it before.
    explicit LineWriter(FILE *out);
    LineWriter(const LineWriter &) = delete;
    LineWriter &operator=(const LineWriter &) = delete;

    void Put(const char *text, std::size_t n) {
        // Most puts are a character or a few: straight into the block.
        if (n <= kBlockSize - used_ && !failed_) {
            std::memcpy(block_ + used_, text, n);
            used_ += n;
            collected_ += n;
            return;
        }
        PutAcrossBlocks(text, n);
    }
    // The text put since the last line end is a line.
    void EndLine();
    // Writes what is collected; false once any write has failed.
    bool Flush();
    bool failed() const { return failed_; }
    // The lines whose every byte was written.
    std::size_t linesWritten() const { return linesWritten_; }

private:
    static constexpr std::size_t kBlockSize = 16384;
    void PutAcrossBlocks(const char *text, std::size_t n);

    int handle_;
    char block_[kBlockSize];
    std::size_t used_ = 0;
    std::uint64_t written_ = 0;            // bytes of the stream written
    std::uint64_t collected_ = 0;          // bytes of the stream put
    // Ends of lines not yet written: a dump writes at most 101 variables
    // and its summary, one line each.
    static constexpr std::size_t kMaxPendingLines = 128;
    std::uint64_t lineEnds_[kMaxPendingLines];
    std::size_t pendingLines_ = 0;
    std::size_t linesWritten_ = 0;
    bool failed_ = false;
};
