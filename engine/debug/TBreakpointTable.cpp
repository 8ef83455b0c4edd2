/*
 * Keeps breakpoints in the order they came, with an index from line to entry positions and a
 * 64-bit mask of the lines. Add and Remove split their text into words and take them in pairs.
 * Because the index holds positions, adding at the end just extends it, while a removal shifts
 * later entries and needs a rebuild.
 */
#include "debug/TBreakpointTable.h"

#include <algorithm>

std::vector<std::string> SplitDebugWords(const std::string& text) {
    std::vector<std::string> words;
    size_t start = 0;
    // "a;;b;" gives "a", an empty word and "b"; the loop ends once start reaches the size.
    while (start < text.size()) {
        const size_t end = text.find(';', start);
        if (end == std::string::npos) {
            words.push_back(text.substr(start));
            break;
        }
        words.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

int32_t ParseLeadingDecimal(const std::string& word) {
    size_t at = 0;
    const bool negative = !word.empty() && word[0] == '-';
    if (negative) ++at;
    // Unsigned arithmetic: an overlong number wraps instead of overflowing.
    uint32_t value = 0;
    // The sign is applied after the digits, so "-12x" gives -12 and a lone "-" gives 0.
    for (; at < word.size() && word[at] >= '0' && word[at] <= '9'; ++at)
        value = value * 10u + static_cast<uint32_t>(word[at] - '0');
    return static_cast<int32_t>(negative ? 0u - value : value);
}

bool TBreakpointTable::HasScript(const std::string& script) const {
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&script](const TBreakpoint& b) { return b.script == script; });
}

void TBreakpointTable::Add(const std::string& list) {
    ++m_generation;
    const std::vector<std::string> words = SplitDebugWords(list);
    for (size_t i = 0; i < words.size(); i += 2) {
        const int32_t line = i + 1 < words.size() ? ParseLeadingDecimal(words[i + 1]) : 0;
        m_entries.push_back(TBreakpoint{line, words[i]});
        IndexEntry(m_entries.size() - 1);
    }
}

void TBreakpointTable::Remove(const std::string& list) {
    // Raised even when no breakpoint matches, so a kept answer is at worst worked out again.
    ++m_generation;
    const std::vector<std::string> words = SplitDebugWords(list);
    for (size_t i = 0; i < words.size(); i += 2) {
        const int32_t line = i + 1 < words.size() ? ParseLeadingDecimal(words[i + 1]) : 0;
        const auto found = std::find_if(m_entries.begin(), m_entries.end(), [&](const TBreakpoint& b) {
            return b.line == line && b.script == words[i];
        });
        if (found != m_entries.end()) m_entries.erase(found);
        RebuildIndex();
    }
}

void TBreakpointTable::IndexEntry(size_t position) {
    const int32_t line = m_entries[position].line;
    m_index[line].push_back(static_cast<int32_t>(position));
    m_lineMask |= LineBit(line);
}

void TBreakpointTable::RebuildIndex() {
    m_index.clear();
    m_lineMask = 0;
    for (size_t i = 0; i < m_entries.size(); ++i)
        IndexEntry(i);
}

void TBreakpointTable::RemoveAll() {
    m_entries.clear();
    RebuildIndex();
    ++m_generation;
}
