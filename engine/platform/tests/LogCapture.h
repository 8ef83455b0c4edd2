#pragma once

// Collects the lines logged while it lives, in a file of its own, so a test
// can look for a message. The previous log file is not restored: tests run
// with none.

#include "platform/Log.h"

#include <cstdio>
#include <string>

class LogCapture {
public:
    LogCapture() : file_(std::tmpfile()) { SetLogFile(file_); }
    ~LogCapture() {
        SetLogFile(nullptr);
        if (file_ != nullptr) std::fclose(file_);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string Text() {
        if (file_ == nullptr) return std::string();
        std::fflush(file_);
        std::rewind(file_);
        // Read in chunks, not up to EOF: the ANTLR runtime's headers undefine
        // that macro for the tests that include them.
        std::string text;
        char chunk[4096];
        for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file_)) > 0;)
            text.append(chunk, n);
        return text;
    }

private:
    FILE* file_;
};
