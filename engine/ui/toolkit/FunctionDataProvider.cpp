#include "ui/toolkit/FunctionDataProvider.h"

#include "ui/toolkit/LangInterface.h"
#include "ui/toolkit/RegexMatches.h"
#include "ui/toolkit/ScriptEditor.h"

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
    if (index < 0 || size_t(index) >= entries.size()) return "";
    return entries[size_t(index)].text.c_str();
}

void FunctionDataProvider::SetEntries(const std::vector<OutlineEntry>& value) {
    if (owner != nullptr) owner->ClearItemState(-1);
    entries = value;
}

void FunctionDataProvider::OnSelectionChanged(const std::vector<uint64_t>& selection) {
    if (selection.size() != 1 || selection[0] >= entries.size() || editor == nullptr) return;
    editor->GoToOffset(entries[size_t(selection[0])].position);
}

void ScanOutline(const char* pattern, const std::string& text, std::vector<OutlineEntry>& out, int nameStart,
                 int nameEnd, int fallbackStart, int suffixStart, int suffixEnd) {
    ForEachMatch(pattern, text, [&](const MatchSlots& slot) {
        const int64_t start = slot[size_t(nameStart)];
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
    ScanOutline(kOutlineStatementPattern, text, found, 6, 1, 0, -1, -1);
    ScanOutline(kOutlineAssignmentPattern, text, found, 2, 5, 4, 8, 13);
    return found;
}
