// Output in lines, collected in blocks and written to an open file with
// DosWrite, a few writes a run rather than one a line (REXXDUMP's lines,
// sparrow's list). Each write carries whole lines only, so that with the
// file opened for appending the lines of several writers never mix within
// a line. A line counts as written only once every byte of it is: when the
// disk fills up or the reader goes away part-way, the count is exactly the
// lines that reached the file, and nothing more is written. Ordinary lines
// take no memory beyond the writer itself.
//
// Its states, as its fields tell them:
//   in the block    lines are collected in block_ (buffer_ is block_) and
//                   go out, whole, when the line being put does not fit
//                   behind them, when kMaxPendingLines have ended, or at
//                   Flush;
//   in the long     a line outgrew the block: it, and every line after
//   block           it, is collected in longBlock_, from the heap at the
//                   first such line, which holds the longest line the
//                   writer was told of, so that it too goes out in one
//                   write; the writer stays there;
//   in pieces       the line being put outgrew even that (it is longer
//                   than it was said to be): each full buffer of it goes
//                   out by itself (linePieces_), and so does its last
//                   piece at its end, after which the writer collects
//                   again;
//   failed          a write failed, or the long block could not be had
//                   (outOfMemory_): nothing more is collected or written,
//                   and linesWritten() is final.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "heap.h"

class LineWriter {
public:
    static constexpr std::size_t kBlockSize = 16384;

    // Whatever the stream still holds is written first, so that the lines
    // follow what the program wrote to it before. longestLine: the most
    // bytes a line (with room to render into) can take.
    LineWriter(FILE *out, std::size_t longestLine);
    // Onto a handle that no stream of the program writes to.
    LineWriter(std::uint32_t handle, std::size_t longestLine)
        : handle_(static_cast<int>(handle)), longestLine_(longestLine) {}
    LineWriter(const LineWriter &) = delete;
    LineWriter &operator=(const LineWriter &) = delete;

    void Put(const char *text, std::size_t n) {
        // Most puts are a character or a few: straight into the block.
        if (n <= capacity_ - used_ && !failed_) {
            std::memcpy(buffer_ + used_, text, n);
            used_ += n;
            return;
        }
        PutAcrossBlocks(text, n);
    }
    // Room to render into directly, behind what is collected: `got` bytes,
    // at least `want` (at most a block) unless the line being put leaves
    // less of its block, and never none. Wrote() then says how
    // many were used. Null once a write has failed.
    char *Room(std::size_t want, std::size_t &got) {
        if (want <= capacity_ - used_ && !failed_) {
            got = capacity_ - used_;
            return buffer_ + used_;
        }
        return MakeRoom(want, got);
    }
    void Wrote(std::size_t n) { used_ += n; }
    // The text put since the last line end is a line.
    void EndLine() {
        if (failed_)
            return;
        lineEnds_[pendingLines_++] = used_;
        lineStart_ = used_;
        const bool pieces = linePieces_;
        linePieces_ = false;
        // The last piece of a line longer than a block goes out by itself
        // too, and a block that holds as many ends as are kept goes out
        // at once.
        if (pieces || pendingLines_ == kMaxPendingLines)
            WriteWholeLines();
    }
    // Writes what is collected; false once any write has failed. Called
    // at a line end, it writes whole lines.
    bool Flush();
    bool failed() const { return failed_; }
    // It failed because the block for a long line could not be had.
    bool outOfMemory() const { return outOfMemory_; }
    // The lines whose every byte was written.
    std::size_t linesWritten() const { return linesWritten_; }

private:
    // Lines ended in the block and not yet written; a block that holds
    // this many goes out at once, so that the ends fit a fixed array.
    static constexpr std::size_t kMaxPendingLines = 1024;
    void PutAcrossBlocks(const char *text, std::size_t n);
    // The block is full and holds only the line being put: it moves to
    // the long block, taken from the heap at the first such line, or
    // where it is there already (a line longer than the longest), goes
    // out in pieces.
    void OutgrowBlock();
    char *MakeRoom(std::size_t want, std::size_t &got);
    // Writes the first n bytes of the block and moves the rest to its
    // start.
    void WriteOut(std::size_t n);
    // Writes the lines ended in the block: the line being put is left,
    // at the block's start.
    void WriteWholeLines() { WriteOut(lineStart_); }
    // The block is full of the line being put, longer than a block: this
    // piece of it goes out by itself.
    void WritePiece();

    int handle_;
    char block_[kBlockSize];
    // Where lines are collected: block_, or once a line was longer,
    // longBlock_.
    char *buffer_ = block_;
    std::size_t capacity_ = kBlockSize;
    HeapText longBlock_;
    std::size_t longestLine_;
    std::size_t used_ = 0;
    // Where the line being put begins in the block: the end of the last
    // line ended.
    std::size_t lineStart_ = 0;
    // Pieces of the line being put have been written.
    bool linePieces_ = false;
    // Where each pending line ends in the block.
    std::size_t lineEnds_[kMaxPendingLines];
    std::size_t pendingLines_ = 0;
    std::size_t linesWritten_ = 0;
    bool failed_ = false;
    bool outOfMemory_ = false;
};
