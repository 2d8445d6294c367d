#include "linewriter.h"

#include <algorithm>

#include "os2_services.h"

namespace {

constexpr std::size_t kBlockSize = 16384;

}  // namespace

LineWriter::LineWriter(FILE *out) : handle_(fileno(out)) {
    if (std::fflush(out) != 0)
        failed_ = true;
    block_.reserve(kBlockSize);
}

void LineWriter::Put(const char *text, std::size_t n) {
    while (n > 0 && !failed_) {
        const std::size_t room = kBlockSize - block_.size();
        const std::size_t take = std::min(room, n);
        block_.insert(block_.end(), text, text + take);
        collected_ += take;
        text += take;
        n -= take;
        if (block_.size() == kBlockSize)
            Flush();
    }
}

void LineWriter::EndLine() { lineEnds_.push_back(collected_); }

bool LineWriter::Flush() {
    if (failed_ || block_.empty())
        return !failed_;
    std::uint32_t actual = 0;
    const APIRET32 rc = handle_ < 0 ? ERROR_INVALID_HANDLE
                                    : DosWrite(static_cast<std::uint32_t>(handle_), block_.data(),
                                               static_cast<std::uint32_t>(block_.size()), &actual);
    written_ += actual;
    const auto firstUnwritten = std::find_if(lineEnds_.begin(), lineEnds_.end(),
                                             [this](std::uint64_t end) { return end > written_; });
    linesWritten_ += static_cast<std::size_t>(firstUnwritten - lineEnds_.begin());
    lineEnds_.erase(lineEnds_.begin(), firstUnwritten);
    block_.clear();
    if (rc != NO_ERROR)
        failed_ = true;
    return !failed_;
}
