// The dump's output: lines collected in blocks and written to the open
// file with DosWrite, a few writes a dump rather than one a line. A line
// counts as written only once every byte of it is: when the disk fills up
// or the reader goes away part-way, the count is exactly the lines that
// reached the file, and nothing more is written. It takes no memory of
// its own beyond itself: no allocation can fail while lines are written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

class LineWriter {
public:
    static constexpr std::size_t kBlockSize = 16384;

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
            return;
        }
        PutAcrossBlocks(text, n);
    }
    // Room for n bytes (at most a block) to be rendered into directly,
    // behind what is collected: Wrote() then says how many were; null
    // once a write has failed.
    char *Room(std::size_t n) {
        if (n > kBlockSize - used_)
            Flush();
        return failed_ ? nullptr : block_ + used_;
    }
    void Wrote(std::size_t n) { used_ += n; }
    // The text put since the last line end is a line.
    void EndLine() {
        if (failed_)
            return;
        lineEnds_[pendingLines_++] = static_cast<std::uint16_t>(used_);
        if (pendingLines_ == kMaxPendingLines)
            Flush();
    }
    // Writes what is collected; false once any write has failed.
    bool Flush();
    bool failed() const { return failed_; }
    // The lines whose every byte was written.
    std::size_t linesWritten() const { return linesWritten_; }

private:
    // Lines ended in the block and not yet written; a block that holds
    // this many goes out at once, so that the ends fit a fixed array.
    static constexpr std::size_t kMaxPendingLines = 1024;
    static_assert(kBlockSize <= UINT16_MAX, "a line's end in the block fits lineEnds_");
    void PutAcrossBlocks(const char *text, std::size_t n);

    int handle_;
    char block_[kBlockSize];
    std::size_t used_ = 0;
    // Where each pending line ends in the block. Every line that ended
    // before the block is written (a write that did not fail took all of
    // it), so an end is at most kBlockSize.
    std::uint16_t lineEnds_[kMaxPendingLines];
    std::size_t pendingLines_ = 0;
    std::size_t linesWritten_ = 0;
    bool failed_ = false;
};
