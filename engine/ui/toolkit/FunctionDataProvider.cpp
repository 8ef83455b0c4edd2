/*
 * Finds function definitions in Lua text with two regular expressions and serves them as list
 * rows; selecting a single row moves the editor to that definition. ScanLuaOutline passes both
 * patterns to ScanOutline, which turns capture slots into entries, and ForEachOutlineMatch picks
 * the walk that tries each pattern only near the word "function". The walks and the slot numbers
 * depend on the exact shape of the patterns, so these have to change together.
 */
#include "ui/toolkit/FunctionDataProvider.h"

#include "ui/toolkit/LangInterface.h"
#include "ui/toolkit/RegexMatches.h"
#include "ui/toolkit/ScriptEditor.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

const char* const kOutlineStatementPattern =
    R"(\b(function)\s+([a-zA-Z_.:]+[.:])?([a-zA-Z_]\w*)\s*(\()([^)]*)(\)))";
const char* const kOutlineAssignmentPattern =
    R"(\b([a-zA-Z_.:]+[.:])?([a-zA-Z_]\w*)\s*=\s*(function)\s*(\()([^)]*)(\)))";

FunctionDataProvider::~FunctionDataProvider() {
    if (editor != nullptr) editor->ForgetOutline(this);
    if (owner != nullptr) owner->ForgetProvider(this);
}

uint64_t FunctionDataProvider::GetCount(bool) {
    return entries.size();
}

const char* FunctionDataProvider::GetItemText(int64_t index) {
    // An index out of range gives an empty text. Otherwise the pointer leads into entries and
    // holds only until they are replaced.
    if (index < 0 || size_t(index) >= entries.size()) return "";
    return entries[size_t(index)].text.c_str();
}

void FunctionDataProvider::SetEntries(const std::vector<OutlineEntry>& value) {
    if (owner != nullptr) owner->ClearItemState(-1);
    entries = value;
}

void FunctionDataProvider::OnSelectionChanged(const std::vector<uint64_t>& selection) {
    // An empty or multiple selection moves nothing, nor does an index past the entries.
    if (selection.size() != 1 || selection[0] >= entries.size() || editor == nullptr) return;
    editor->GoToOffset(entries[size_t(selection[0])].position);
}

namespace {

constexpr std::string_view kFunction = "function";

bool IsNameCharacter(char c) {
    // Covers the characters of both the prefix and the name in the assignment pattern, digits
    // included, so walking back over them cannot stop short of where a match begins.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
           c == ':';
}

bool IsPatternSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// What an assignment's match holds before its "function".
bool InAssignmentRun(char c) {
    return IsNameCharacter(c) || IsPatternSpace(c) || c == '=';
}

// Where an assignment's match that holds the "function" at the place can
// begin: at its name, before white space, '=' and white space; past the
// place when no '=' stands before it.
size_t AssignmentStart(const std::string& text, size_t function) {
    // In "local a.b = function(" the word stands at 12; the walk passes the space, the '=' at 10
    // and the space before it, then the name, and stops at 6, the start of "a.b".
    size_t at = function;
    while (at > 0 && IsPatternSpace(text[at - 1]))
        --at;
    if (at == 0 || text[at - 1] != '=') return function + 1;
    --at;
    while (at > 0 && IsPatternSpace(text[at - 1]))
        --at;
    while (at > 0 && IsNameCharacter(text[at - 1]))
        --at;
    return at;
}

// A statement's match begins at its "function".
void ForEachStatement(const std::string& text, AnchoredMatches& matches, const OutlineMatchVisit& visit) {
    MatchSlots slots;
    for (size_t at = text.find(kFunction); at != std::string::npos && matches.Usable();) {
        if (!matches.At(at, slots)) {
            at = text.find(kFunction, at + 1);
            continue;
        }
        visit(slots);
        // Going on from the match's end keeps matches from overlapping and skips a "function"
        // inside the parameter list.
        at = text.find(kFunction, size_t(slots[1]));
    }
}

// An assignment's match begins in the run of name characters, white space
// and '=' that holds its "function": the places each "function" of a run
// allows are tried in order, the run's whole before the next run's.
void ForEachAssignment(const std::string& text, AnchoredMatches& matches, const OutlineMatchVisit& visit) {
    MatchSlots slots;
    size_t from = 0;
    for (size_t at = text.find(kFunction); at != std::string::npos && matches.Usable();) {
        // The run holds at least the word itself, so runEnd lies past it and the outer loop always
        // advances.
        size_t runEnd = at;
        while (runEnd < text.size() && InAssignmentRun(text[runEnd]))
            ++runEnd;
        std::vector<std::pair<size_t, size_t>> places;
        // One run can hold the word more than once. In "functionA = function(" the first is part
        // of a name and has no '=' before it, so it adds no range; the second adds the places 0 to
        // 12.
        for (size_t function = at; function < runEnd && function != std::string::npos;
             function = text.find(kFunction, function + 1)) {
            // A match may not begin inside the previous one, hence the lower bound from.
            const size_t first = std::max(AssignmentStart(text, function), from);
            if (first <= function) places.emplace_back(first, function);
        }
        // Sorted by start, the places are tried from left to right, so the leftmost match wins as
        // in a plain search.
        std::sort(places.begin(), places.end());
        bool matched = false;
        for (size_t i = 0, next = 0; i < places.size() && !matched; ++i) {
            for (size_t place = std::max(places[i].first, next); place <= places[i].second && !matched; ++place)
                matched = matches.At(place, slots);
            // Ranges can overlap, and next keeps a place from being tried twice: after 5 to 20, a
            // range 5 to 40 goes on at 21.
            next = std::max(next, places[i].second + 1);
        }
        if (!matched) {
            at = text.find(kFunction, runEnd);
            continue;
        }
        visit(slots);
        from = size_t(slots[1]);
        at = text.find(kFunction, from);
    }
}

} // namespace

void ForEachOutlineMatch(const char* pattern, const std::string& text, const OutlineMatchVisit& visit) {
    // Compared by content, so a copy of a pattern's text takes the same short way. Any other
    // pattern goes to the general search.
    const bool statement = std::strcmp(pattern, kOutlineStatementPattern) == 0;
    if (!statement && std::strcmp(pattern, kOutlineAssignmentPattern) != 0) {
        ForEachMatch(pattern, text, visit);
        return;
    }
    AnchoredMatches matches(pattern, text);
    if (statement)
        ForEachStatement(text, matches, visit);
    else
        ForEachAssignment(text, matches, visit);
}

void ScanOutline(const char* pattern, const std::string& text, std::vector<OutlineEntry>& out, int nameStart,
                 int nameEnd, int fallbackStart, int suffixStart, int suffixEnd) {
    ForEachOutlineMatch(pattern, text, [&](const MatchSlots& slot) {
        const int64_t start = slot[size_t(nameStart)];
        // A slot of -1 means that the group took no part in the match.
        const int64_t from = start != -1 ? start : slot[size_t(fallbackStart)];
        const int64_t to = slot[size_t(nameEnd)];
        if (from < 0 || to < from) return;
        std::string entry = text.substr(size_t(from), size_t(to - from));
        if (suffixStart != -1 && slot[size_t(suffixStart)] >= 0 && slot[size_t(suffixEnd)] >= slot[size_t(suffixStart)])
            entry += text.substr(size_t(slot[size_t(suffixStart)]),
                                 size_t(slot[size_t(suffixEnd)] - slot[size_t(suffixStart)]));
        out.push_back({std::move(entry), uint32_t(from)});
    });
}

std::vector<OutlineEntry> ScanLuaOutline(const std::string& text) {
    std::vector<OutlineEntry> found;
    // Slot 6 is the start of the bare name and slot 1 the end of the whole match: "function
    // Foo:Bar(a)" becomes "Bar(a)".
    ScanOutline(kOutlineStatementPattern, text, found, 6, 1, 0, -1, -1);
    // Here the name starts at its prefix (slot 2), or at the bare name (slot 4) without one, and
    // ends at slot 5; slots 8 to 13 add the parentheses. "Foo.Bar = function(a)" becomes
    // "Foo.Bar(a)".
    ScanOutline(kOutlineAssignmentPattern, text, found, 2, 5, 4, 8, 13);
    return found;
}
