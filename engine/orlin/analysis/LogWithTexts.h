#pragma once

// Log lines whose arguments are UTF-8 texts (the compiler's messages, unit
// names, quoted source): each text is converted to a wide text before the
// wide format is filled. A line below the current log level is not written,
// so callers need not test the level first.

#include <cstdint>
#include <string>

// One text.
void LogWithArgument(int level, const wchar_t* format, const std::string& text);
// A text and a zero-terminated text.
void LogWithTwoTexts(int level, const wchar_t* format, const std::string& first, const char* second);
// A line number and three texts.
void LogWithLineAndTexts(int level, const wchar_t* format, int32_t line, const std::string& first,
                         const std::string& second, const std::string& third);
