// DosEditName at edit level 1: the OS/2 1.2 rules for applying a wildcard
// edit string to a name, as COPY and RENAME used them. The edit string is
// walked left to right against a position in the source name.
#include <cstring>

#include "ascii.h"
#include "os2_services.h"

namespace {

// Appends to the caller's target without ever passing its end.
class Target {
public:
    Target(char *buffer, std::uint32_t size) : buffer_(buffer), size_(size) {}
    void Put(char c) {
        if (length_ + 1 < size_)
            buffer_[length_] = c;
        ++length_;
    }
    // The result can only grow, so once it passes the buffer the answer is
    // settled: the rest of the edit string need not be walked.
    bool Overflowed() const { return length_ + 1 > size_; }
    bool Finish() {
        if (length_ + 1 > size_) {
            if (size_ > 0)
                buffer_[0] = '\0';
            return false;
        }
        buffer_[length_] = '\0';
        return true;
    }

private:
    char *buffer_;
    std::size_t size_;
    std::size_t length_ = 0;
};

// The source's dots, counted from the left, found in one pass however
// many the edit string asks for: each '.' of the edit string asks for the
// next one.
class DotCursor {
public:
    explicit DotCursor(const char *source) : source_(source) {}
    // Index just after the next '.' of the source, or its end.
    std::size_t Next() {
        while (source_[at_] != '\0' && source_[at_] != '.')
            ++at_;
        if (source_[at_] == '.')
            return ++at_;
        return at_;
    }

private:
    const char *source_;
    std::size_t at_ = 0;
};

}  // namespace

APIRET32 DosEditName(std::uint32_t level, const char *source, const char *edit,
                     char *target, std::uint32_t cbTarget) {
    if (level != 1 || source == nullptr || edit == nullptr || target == nullptr)
        return ERROR_INVALID_PARAMETER;
    // The position never passes the source's zero byte: source[pos] is
    // always readable, and '\0' there means the source has ended.
    std::size_t pos = 0;
    DotCursor dots(source);
    Target out(target, cbTarget);
    for (std::size_t i = 0; edit[i] != '\0' && !out.Overflowed(); ++i) {
        const char e = edit[i];
        if (e == '?') {
            // Copies the character at the position, but never a '.', so
            // that the name's parts stay aligned with the edit string's.
            if (source[pos] != '\0' && source[pos] != '.')
                out.Put(source[pos++]);
        } else if (e == '*') {
            const char stop = AsciiUpper(edit[i + 1]);
            while (source[pos] != '\0' && (stop == '\0' || AsciiUpper(source[pos]) != stop) &&
                   !out.Overflowed())
                out.Put(source[pos++]);
        } else if (e == '.') {
            pos = dots.Next();
            out.Put('.');
        } else {
            out.Put(e);
            if (source[pos] != '\0')
                ++pos;
        }
    }
    return out.Finish() ? NO_ERROR : ERROR_BUFFER_OVERFLOW;
}

APIRET16 Dos16EditName(std::uint16_t level, const char *source,
                       const char *edit, char *target, std::uint16_t cbTarget) {
    return static_cast<APIRET16>(DosEditName(level, source, edit, target, cbTarget));
}
