/*
 * Formats a message once and offers it to two receivers: the installed sink, whatever the level,
 * and the log, when the level admits it. LogUtf8Format goes straight to the log, past the sink and
 * the level test.
 */
#include "files/FormatLog.h"

#include "platform/Log.h"
#include "platform/wxString.h"

#include <cstdarg>
#include <cwchar>

namespace {

TFormatLogSink& Sink() {
    static TFormatLogSink sink;
    return sink;
}

void Emit(int level, const wchar_t* format, va_list args) {
    if (!FormatLogEnabled(level) && !Sink()) return;
    wchar_t line[4096];
    int n = std::vswprintf(line, sizeof line / sizeof line[0], format, args);
    if (n < 0) line[sizeof line / sizeof line[0] - 1] = 0; // cut, not dropped
    if (Sink()) Sink()(level, wxString(line));
    if (FormatLogEnabled(level)) Log(level, L"%s", line);
}

} // namespace

bool FormatLogEnabled(int level) {
    // With the log level at 1, levels 0 and 1 pass and 2 does not.
    return GetLogLevel() >= level;
}

void FormatLog(int level, const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    Emit(level, format, args);
    va_end(args);
}

void FormatLogError(const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    Emit(0, format, args);
    va_end(args);
}

void SetFormatLogSink(TFormatLogSink sink) {
    Sink() = std::move(sink);
}

void LogUtf8Format(int level, const wchar_t* format, const char* first, int number, const char* second) {
    // Named strings keep the wide pointers valid through the Log call; a null text becomes empty.
    wxString a = wxString::FromCStr(first ? first : ""), b = wxString::FromCStr(second ? second : "");
    Log(level, format, a.wc_str(), number, b.wc_str());
}
