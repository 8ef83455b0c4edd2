#pragma once

// Log lines of the project formats. Messages are built here (wide strings go
// in as "%ls") and handed to the log at their level when the level admits
// them. A sink can be installed to see the lines, which the tests use.

#include <functional>

class wxString;

bool FormatLogEnabled(int level);
void FormatLog(int level, const wchar_t* format, ...);
void FormatLogError(const wchar_t* format, ...);

// Logs format with (first text, number, second text) at the level; both texts
// are UTF-8 and go in as wide strings ("%s" in the platform's dialect).
void LogUtf8Format(int level, const wchar_t* format, const char* first, int number, const char* second);

using TFormatLogSink = std::function<void(int level, const wxString& line)>;
// Installs a sink that receives every line as well; an empty sink removes it.
void SetFormatLogSink(TFormatLogSink sink);
