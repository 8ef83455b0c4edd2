#pragma once

// A forwarding form of the log for code that formats its own va_list: the
// level test every call site makes first, then the wide printf-style line.
// Plain call sites use Log and GetLogLevel from platform/Log.h directly.

bool FilesLogEnabled(int level);
void FilesLog(int level, const wchar_t* format, ...);
