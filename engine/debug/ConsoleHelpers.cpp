/*
 * Works on raw bytes and byte offsets, widening text only for the log, and keeps no state between
 * calls.
 */
#include "debug/ConsoleHelpers.h"

#include "platform/Log.h"
#include "platform/wxString.h"

#include <cctype>
#include <cstring>

void CallFunctionList(const std::vector<std::function<void()>>& list) {
    // Indexes: a callable may append to the list it is in.
    for (size_t i = 0; i < list.size(); ++i)
        list[i]();
}

namespace {

// tolower is undefined for negative values other than EOF, so the byte goes through unsigned char
// first.
unsigned char Lower(char c) {
    return static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(c)));
}

} // namespace

bool ContainsNoCase(const char* haystack, const char* needle) {
    if (haystack == nullptr || needle == nullptr || *haystack == 0 || *needle == 0) return false;
    const unsigned char first = Lower(*needle);
    for (const char* at = haystack; *at != 0; ++at) {
        if (Lower(*at) != first) continue;
        size_t i = 1;
        // Testing at[i] for zero keeps a needle longer than the remaining haystack from reading
        // past its end.
        while (needle[i] != 0 && at[i] != 0 && Lower(at[i]) == Lower(needle[i]))
            ++i;
        if (needle[i] == 0) return true;
    }
    return false;
}

void LogNarrow(int level, const wchar_t* format, const char* text) {
    const wxString wide = wxString::FromUtf8(text != nullptr ? text : "", text != nullptr ? std::strlen(text) : 0);
    Log(level, format, wide.wc_str());
}

void FindMatchRanges(const std::string& text, const std::string& search, std::vector<MatchRange>& out) {
    out.clear();
    // Resuming one byte further finds overlaps: "aa" in "aaa" gives {0, 2} and {1, 3}.
    for (size_t at = text.find(search); at != std::string::npos; at = text.find(search, at + 1))
        out.push_back({at, at + search.size()});
}
