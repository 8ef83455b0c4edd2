/*
 * Formats into a fixed stack buffer, then logs the result as an argument, so percent signs in it
 * stay literal.
 */
#include "files/FilesLog.h"

#include "platform/FormatToBuffer.h"
#include "platform/Log.h"

#include <cstdarg>

bool FilesLogEnabled(int level) {
    return GetLogLevel() >= level;
}

void FilesLog(int level, const wchar_t* format, ...) {
    wchar_t line[10024];
    va_list args;
    va_start(args, format);
    FormatToBufferV(line, sizeof line / sizeof line[0], format, args);
    va_end(args);
    Log(level, L"%s", line);
}
