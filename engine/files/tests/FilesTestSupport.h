#pragma once

// Small fixtures shared by the file layer's tests: a temporary folder, files
// written from byte strings, and a capture of the log lines a call writes.

#include "platform/Log.h"
#include "platform/wxString.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class TempFolder {
public:
    TempFolder() {
        char pattern[] = "/tmp/tes_files_XXXXXX";
        m_path = mkdtemp(pattern);
    }
    ~TempFolder() { std::filesystem::remove_all(m_path); }
    std::string Path(const std::string& name) const { return m_path + "/" + name; }
    wxString WxPath(const std::string& name) const { return wxString::FromStdString(Path(name)); }
    const std::string& Root() const { return m_path; }

private:
    std::string m_path;
};

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Collects the log lines written while it lives (through the log file).
class LogCapture {
public:
    LogCapture() : m_file(std::tmpfile()) { SetLogFile(m_file); }
    ~LogCapture() {
        SetLogFile(nullptr);
        std::fclose(m_file);
    }
    std::string Text() {
        std::fflush(m_file);
        std::string text;
        std::rewind(m_file);
        char chunk[4096];
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, m_file)) > 0)
            text.append(chunk, n);
        return text;
    }
    bool Contains(const std::string& part) { return Text().find(part) != std::string::npos; }
    int Count(const std::string& part) {
        const std::string text = Text();
        int count = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++count;
        return count;
    }

private:
    FILE* m_file;
};
