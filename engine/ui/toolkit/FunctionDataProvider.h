#pragma once

// The outline of the functions a Lua script editor's text defines: one
// entry per definition (its name with the parameter list, and where the
// name stands). A list box that shows it lets the user jump to a function:
// choosing an entry puts the editor's caret there and centres its line.

#include "ui/toolkit/DataProvider.h"
#include "ui/toolkit/RegexMatches.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class ScriptEditor;

struct OutlineEntry {
    std::string text;
    uint32_t position = 0; // byte offset of the name in the editor's text
};

class FunctionDataProvider : public DataProvider {
public:
    FunctionDataProvider() = default;
    ~FunctionDataProvider() override;

    uint64_t GetCount(bool measuring) override;
    const char* GetItemText(int64_t index) override;
    void MoveItem(int64_t, int64_t) override {}
    void SetItemText(int64_t, const std::string&) override {}
    void OnSelectionChanged(const std::vector<uint64_t>& selection) override;

    // Resets the showing list's rows, then takes the entries.
    void SetEntries(const std::vector<OutlineEntry>& value);
    const std::vector<OutlineEntry>& GetEntries() const { return entries; }

    ScriptEditor* editor = nullptr;

private:
    std::vector<OutlineEntry> entries;
};

// The statement form, function name(parameters), and the assignment form,
// name = function(parameters).
extern const char* const kOutlineStatementPattern;
extern const char* const kOutlineAssignmentPattern;

// Visits the matches ForEachMatch visits. For the two patterns above only the
// places a match can begin at are tried, near each "function": a long
// script's outline is not searched at every place.
using OutlineMatchVisit = std::function<void(const MatchSlots&)>;
void ForEachOutlineMatch(const char* pattern, const std::string& text, const OutlineMatchVisit& visit);

// Appends one entry per match of pattern in text. Capture slots are 2 × group
// for a group's start and 2 × group + 1 for its end; the entry's name runs
// from slot nameStart (slot fallbackStart when that group did not take part)
// to slot nameEnd, followed by the text between slots suffixStart and
// suffixEnd (none with suffixStart -1).
void ScanOutline(const char* pattern, const std::string& text, std::vector<OutlineEntry>& out, int nameStart,
                 int nameEnd, int fallbackStart, int suffixStart, int suffixEnd);

// Both forms: first every statement-form function, then every assignment.
std::vector<OutlineEntry> ScanLuaOutline(const std::string& text);
