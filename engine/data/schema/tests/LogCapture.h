// Collects what the log writes while a test runs, to check a warning's text.
#pragma once

#include <cstdio>
#include <string>

#include "platform/Log.h"

class TLogCapture {
public:
    TLogCapture() : m_file(std::tmpfile()) { SetLogFile(m_file); }
    ~TLogCapture() {
        SetLogFile(nullptr);
        std::fclose(m_file);
    }
    TLogCapture(const TLogCapture&) = delete;
    TLogCapture& operator=(const TLogCapture&) = delete;

    std::string Text() const {
        std::fflush(m_file);
        std::rewind(m_file);
        std::string text;
        char buffer[4096];
        size_t count;
        while ((count = std::fread(buffer, 1, sizeof buffer, m_file)) > 0)
            text.append(buffer, count);
        return text;
    }

private:
    FILE* m_file;
};
