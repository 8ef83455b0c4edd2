#include "platform/Log.h"

#include "platform/Clock.h"
#include "platform/DebugLink.h"
#include "platform/FormatToBuffer.h"
#include "platform/TMutex.h"
#include "platform/wxString.h"

#include <atomic>
#include <cstdarg>
#include <string>

// Defined in this order so the link's lock exists first, and both before main.
TMutex LinkLock;
TMutex LogLock;

namespace {

// 10023 characters and a terminator.
constexpr uint64_t kLineCapacity = 10024;
constexpr uint32_t kLogMessageTag = MakeDebugTag("LOGM");

std::atomic<int> logLevel{3};
// Both guarded by LogLock.
wchar_t* lineBuffer = nullptr;
FILE* logFile = nullptr;

void WriteLine(const std::string& utf8) {
    std::puts(utf8.c_str());
    TMutexLocker link(&LinkLock);
    if (TDebugLink* debugLink = GetDebugLink()) debugLink->SendData(kLogMessageTag, utf8.data(), utf8.size());
    if (logFile == nullptr) return;
    std::fwrite(utf8.data(), 1, utf8.size(), logFile);
    std::fputc('\n', logFile);
    std::fflush(logFile);
}

} // namespace

void Log(int /*level*/, const wchar_t* format, ...) {
    // Our own copy of the broken-down time: localtime's shared result could be
    // overwritten by another thread before we read it.
    const std::tm now = GetLocalTimeNow();
    TMutexLocker lock(&LogLock);
    if (lineBuffer == nullptr) lineBuffer = new wchar_t[kLineCapacity];
    const int ms = static_cast<int>(GetTicksMs() % 1000);
    const int64_t prefix = FormatToBuffer(lineBuffer, kLineCapacity, L"%d:%02d:%02d.%03d: ", now.tm_hour,
                                          now.tm_min, now.tm_sec, ms);
    va_list args;
    va_start(args, format);
    FormatToBufferV(lineBuffer + prefix, kLineCapacity - static_cast<uint64_t>(prefix), format, args);
    va_end(args);
    std::string utf8;
    wxString::AssignToUtf8(utf8, lineBuffer);
    WriteLine(utf8);
}

void SetLogLevel(int level) {
    logLevel.store(level, std::memory_order_relaxed);
}

int GetLogLevel() {
    return logLevel.load(std::memory_order_relaxed);
}

void SetLogFile(FILE* file) {
    // Under the lock, so once this returns no thread is still writing to the
    // previous stream and the caller may close it.
    TMutexLocker lock(&LogLock);
    logFile = file;
}

void FreeLogBuffer() {
    TMutexLocker lock(&LogLock);
    delete[] lineBuffer;
    lineBuffer = nullptr;
}

void ReportAssert(bool condition, const char* expression, const char* file, int line) {
    if (condition || GetLogLevel() <= 2) return;
    const wxString expr = wxString::FromCStr(expression);
    const wxString source = wxString::FromCStr(file);
    Log(3, L"assert failed: %s in %s:%d", expr.wc_str(), source.wc_str(), line);
}
