#include "platform/Log.h"
#include "platform/LogReadBack.h"

#include "platform/Clock.h"
#include "platform/DebugLink.h"
#include "platform/FormatToBuffer.h"
#include "platform/TMutex.h"
#include "platform/Utf8.h"
#include "platform/wxString.h"

#include <atomic>
#include <cstdarg>
#include <cstring>
#include <cwchar>
#include <iterator>
#include <memory>
#include <unistd.h>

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
bool capturingFirstError = false;
std::string firstError;

// line holds the UTF-8 bytes, then "\n"; the message starts after the time.
void WriteLine(int level, const char* line, size_t bytes, size_t messageStart) {
    if (level == 0 && capturingFirstError && firstError.empty() && messageStart < bytes)
        firstError.assign(line + messageStart, bytes - messageStart);
    std::fwrite(line, 1, bytes + 1, stdout);
    TMutexLocker link(&LinkLock);
    if (TDebugLink* debugLink = GetDebugLink()) debugLink->SendData(kLogMessageTag, line, bytes);
    if (logFile == nullptr) return;
    std::fwrite(line, 1, bytes + 1, logFile);
    std::fflush(logFile);
}

// The common way: prefix and message encoded straight into a stack buffer as
// they are formatted. False, with nothing written, when the line is too long
// for it (or must be encoded whole).
bool WriteUtf8Line(int level, const wchar_t* prefix, int64_t prefixUnits, const wchar_t* format,
                   va_list args) {
    char line[kLogLineStackBytes];
    for (int64_t i = 0; i < prefixUnits; ++i)
        line[i] = static_cast<char>(prefix[i]); // digits, colons, a point and a space
    const int64_t message =
        FormatToUtf8V(line + prefixUnits, sizeof(line) - 1 - static_cast<uint64_t>(prefixUnits),
                      kLineCapacity - static_cast<uint64_t>(prefixUnits), format, args);
    if (message < 0) return false;
    const auto bytes = static_cast<size_t>(prefixUnits + message);
    line[bytes] = '\n';
    WriteLine(level, line, bytes, static_cast<size_t>(prefixUnits));
    return true;
}

// A long line: formatted wide into the shared buffer, then encoded once, to
// the heap when it does not fit the stack.
void WriteWideLine(int level, const wchar_t* prefix, int64_t prefixUnits, const wchar_t* format,
                   va_list args) {
    if (lineBuffer == nullptr) lineBuffer = new wchar_t[kLineCapacity];
    std::wmemcpy(lineBuffer, prefix, static_cast<size_t>(prefixUnits));
    // The formatter never places a 0 unit, so its count is the line's length.
    const auto count = static_cast<size_t>(
        prefixUnits + FormatToBufferV(lineBuffer + prefixUnits,
                                      kLineCapacity - static_cast<uint64_t>(prefixUnits), format, args));
    char stackBytes[kLogLineStackBytes];
    size_t done = 0;
    size_t bytes = EncodeUtf8Partly(lineBuffer, count, done, stackBytes, sizeof(stackBytes) - 1);
    char* line = stackBytes;
    std::unique_ptr<char[]> heapBytes;
    if (done < count) {
        const int rest = EncodeUtf8(lineBuffer + done, static_cast<int>(count - done), nullptr, 0);
        heapBytes.reset(new char[bytes + static_cast<size_t>(rest) + 1]);
        std::memcpy(heapBytes.get(), stackBytes, bytes);
        bytes +=
            EncodeUtf8Partly(lineBuffer, count, done, heapBytes.get() + bytes, static_cast<size_t>(rest));
        line = heapBytes.get();
    }
    line[bytes] = '\n';
    // The time is digits, colons, a point and a space: one byte a unit.
    WriteLine(level, line, bytes, static_cast<size_t>(prefixUnits));
}

} // namespace

void Log(int level, const wchar_t* format, ...) {
    // Our own copy of the broken-down time: localtime's shared result could be
    // overwritten by another thread before we read it.
    int ms = 0;
    const std::tm now = GetLocalTimeNow(&ms);
    wchar_t prefix[32];
    const int64_t prefixUnits = FormatToBuffer(prefix, std::size(prefix), L"%d:%02d:%02d.%03d: ", now.tm_hour,
                                               now.tm_min, now.tm_sec, ms);
    TMutexLocker lock(&LogLock);
    va_list args;
    va_start(args, format);
    // Both formatters read the arguments from copies of args.
    if (!WriteUtf8Line(level, prefix, prefixUnits, format, args))
        WriteWideLine(level, prefix, prefixUnits, format, args);
    va_end(args);
}

void StartFirstErrorCapture() {
    TMutexLocker lock(&LogLock);
    capturingFirstError = true;
    firstError.clear();
}

std::string TakeFirstError() {
    TMutexLocker lock(&LogLock);
    capturingFirstError = false;
    std::string taken;
    taken.swap(firstError);
    return taken;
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

bool ReadLogFileLines(std::vector<std::string>& lines) {
    TMutexLocker lock(&LogLock);
    if (logFile == nullptr) return false;
    std::fflush(logFile);
    if (std::fseek(logFile, 0, SEEK_SET) != 0) return false;
    std::string line;
    for (int c = std::fgetc(logFile); c != EOF; c = std::fgetc(logFile)) {
        if (c != '\n') {
            line.push_back(char(c));
            continue;
        }
        lines.push_back(std::move(line));
        line.clear();
    }
    if (!line.empty()) lines.push_back(std::move(line));
    const bool readAll = std::ferror(logFile) == 0;
    // Writing goes on at the end, whatever reading left.
    std::fseek(logFile, 0, SEEK_END);
    return readAll;
}

bool ReadLogFileTail(int64_t& offset, std::string& bytes) {
    TMutexLocker lock(&LogLock);
    if (logFile == nullptr) return false;
    std::fflush(logFile);
    const long end = std::ftell(logFile);
    if (end <= offset) return false;
    bool read = std::fseek(logFile, long(offset), SEEK_SET) == 0;
    if (read) {
        bytes.resize(size_t(end - offset));
        read = std::fread(bytes.data(), 1, bytes.size(), logFile) == bytes.size();
    }
    // Writing goes on at the end, whatever reading left.
    std::fseek(logFile, 0, SEEK_END);
    if (!read) {
        bytes.clear();
        return false;
    }
    offset = end;
    return true;
}

bool TruncateLogFile() {
    TMutexLocker lock(&LogLock);
    if (logFile == nullptr) return false;
    std::fflush(logFile);
    if (ftruncate(fileno(logFile), 0) != 0) return false;
    std::rewind(logFile);
    return true;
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
