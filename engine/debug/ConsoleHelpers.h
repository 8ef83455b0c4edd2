#pragma once

// Small routines the graphical console shares with the debugger and the
// toolkit's users: running a list of callables, the case-insensitive search
// of its search boxes with the match ranges its lists highlight, and
// logging with UTF-8 text arguments.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// Calls each in list order; an empty entry throws std::bad_function_call.
void CallFunctionList(const std::vector<std::function<void()>>& list);

// True when needle occurs in haystack with bytes compared after tolower;
// an empty haystack or needle gives false.
bool ContainsNoCase(const char* haystack, const char* needle);

// Logs the UTF-8 text through the wide format, which takes it as its one %s.
void LogNarrow(int level, const wchar_t* format, const char* text);

// A matched piece of a row's UTF-8 text: byte offsets, end exclusive.
struct MatchRange {
    size_t start = 0;
    size_t end = 0;
};

// Every exact (case-sensitive) occurrence of search in text, overlapping
// ones included, ascending. An empty search gives an empty range at every
// position of the text.
void FindMatchRanges(const std::string& text, const std::string& search, std::vector<MatchRange>& out);
