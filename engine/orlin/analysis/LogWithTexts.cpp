/*
 * Each function returns before converting anything when the line's level is above the current log
 * level, then hands Log wide pointers whose wxString objects outlive the call.
 */
#include "orlin/analysis/LogWithTexts.h"

#include "platform/Log.h"
#include "platform/wxString.h"

void LogWithArgument(int level, const wchar_t* format, const std::string& text) {
    if (GetLogLevel() < level) return;
    Log(level, format, wxString::FromStdString(text).wc_str());
}

void LogWithTwoTexts(int level, const wchar_t* format, const std::string& first, const char* second) {
    if (GetLogLevel() < level) return;
    // A null second is logged as an empty text, because a std::string must not be constructed from
    // a null pointer.
    const wxString secondText = wxString::FromStdString(second != nullptr ? std::string(second) : std::string());
    Log(level, format, wxString::FromStdString(first).wc_str(), secondText.wc_str());
}

void LogWithLineAndTexts(int level, const wchar_t* format, int32_t line, const std::string& first,
                         const std::string& second, const std::string& third) {
    if (GetLogLevel() < level) return;
    Log(level, format, static_cast<int>(line), wxString::FromStdString(first).wc_str(),
        wxString::FromStdString(second).wc_str(), wxString::FromStdString(third).wc_str());
}
