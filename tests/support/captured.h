// What a test's code writes to standard output or standard error, taken
// while a Captured lives: the stream's descriptor is pointed at a
// temporary file, and put back by Text() or at the end.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <string>

class Captured {
public:
    explicit Captured(FILE *stream) : stream_(stream), file_(std::tmpfile()) {
        std::fflush(stream_);
        saved_ = dup(fileno(stream_));
        if (file_ != nullptr && saved_ >= 0)
            dup2(fileno(file_), fileno(stream_));
    }
    ~Captured() { Restore(); }
    Captured(const Captured &) = delete;
    Captured &operator=(const Captured &) = delete;

    // Everything written since the capture began; the stream is its own
    // again afterwards.
    std::string Text() {
        Restore();
        std::string text;
        if (file_ == nullptr)
            return text;
        std::rewind(file_);
        char chunk[4096];
        for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file_)) > 0;)
            text.append(chunk, n);
        return text;
    }

private:
    void Restore() {
        if (saved_ < 0)
            return;
        std::fflush(stream_);
        dup2(saved_, fileno(stream_));
        close(saved_);
        saved_ = -1;
    }

    FILE *stream_;
    FILE *file_;
    int saved_ = -1;
};
