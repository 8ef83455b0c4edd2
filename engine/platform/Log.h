#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

class TMutex;

// The one log function. Levels: 0 error, 1 warning, 2 info, 3 debug. Log
// writes whatever it is given; callers test the level first so suppressed
// messages cost no formatting:
//     if (GetLogLevel() >= 1)
//         Log(1, L"Could not open %s", path.wc_str());
// The format is FormatToBuffer's dialect ("%s" takes a wide string). Each line
// is "H:MM:SS.mmm: " plus the message, at most 10023 characters, and goes to
// standard output, the debugger link ("LOGM") and the log file, flushed.
// Safe from any thread: lines never interleave.
void Log(int level, const wchar_t* format, ...);

// A line whose UTF-8 bytes and a newline fit in this many bytes
// is written without allocating; a longer one is copied to the heap once.
constexpr size_t kLogLineStackBytes = 4096;

// From StartFirstErrorCapture to TakeFirstError the message of the first
// error line (level 0, without its time) is kept, so that a step that fails
// can name its first reason as the log has it. One capture at a time, from
// any thread.
void StartFirstErrorCapture();
// The kept message (empty when no error was logged); ends the capture.
std::string TakeFirstError();

// Starts at 3; a negative level suppresses everything.
void SetLogLevel(int level);
int GetLogLevel();

// Borrows the stream (null stops file output). The caller opens it and closes
// it at shut-down, after handing in null.
void SetLogFile(FILE* file);

// Frees the reused line buffer at shut-down; a later Log makes a new one.
void FreeLogBuffer();

// Logs "assert failed: <expr> in <file>:<line>" at debug level when the
// condition is false; never stops the program.
void ReportAssert(bool condition, const char* expression, const char* file, int line);

// LogLock serialises every Log call; LinkLock guards the debugger link's
// connection and the log file. Take LogLock before LinkLock.
extern TMutex LinkLock;
extern TMutex LogLock;
