#pragma once

// The log file through the stream the writer holds, under LogLock, so no
// line is half written meanwhile: its lines read back (without their
// newlines), or emptied in place (the writer goes on at the new end, leaving
// no hole). False without a log file, or when it cannot be read or emptied.

#include <cstdint>
#include <string>
#include <vector>

bool ReadLogFileLines(std::vector<std::string>& lines);
bool TruncateLogFile();
// The bytes written since offset, which moves to the file's end; false
// (nothing read) without a log file or when nothing new is there.
bool ReadLogFileTail(int64_t& offset, std::string& bytes);
