#pragma once

// The breakpoints the editor set: script source names (for game scripts the
// "(%d,%d)" reference of the script or action part) with lines, in the order
// they were added, duplicates kept. A line index makes the hook's test of a
// script line one lookup, and most lines are turned away by a bit mask first.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct TBreakpoint {
    int32_t line = 0;
    std::string script;
};

class TBreakpointTable {
public:
    // A breakpoint list: "script;line" pairs separated by ";", a final ";"
    // allowed. A missing line reads as 0, a line that is no number as the
    // digits it begins with.
    void Add(const std::string& list);
    // Removes, for each pair, the first breakpoint with that script and line.
    void Remove(const std::string& list);
    void RemoveAll();

    const std::vector<TBreakpoint>& Entries() const { return m_entries; }
    // Whether any breakpoint is in the script.
    bool HasScript(const std::string& script) const;
    // A bit (line % 64) for every line that holds a breakpoint.
    uint64_t LineMask() const { return m_lineMask; }
    // Changes with every Add and Remove, for those who keep an answer.
    uint64_t Generation() const { return m_generation; }
    // The positions in Entries() of the breakpoints on a line, ascending;
    // null when there are none.
    const std::vector<int32_t>* OnLine(int32_t line) const {
        if ((m_lineMask & LineBit(line)) == 0) return nullptr;
        const auto found = m_index.find(line);
        return found == m_index.end() ? nullptr : &found->second;
    }

private:
    static uint64_t LineBit(int32_t line) { return uint64_t{1} << (static_cast<uint32_t>(line) & 63u); }
    void IndexEntry(size_t position);
    void RebuildIndex();

    std::vector<TBreakpoint> m_entries;
    std::unordered_map<int32_t, std::vector<int32_t>> m_index;
    uint64_t m_lineMask = 0;
    uint64_t m_generation = 0;
};

// The words of a payload split at ";": consecutive separators give an empty
// word, a separator at the very end none.
std::vector<std::string> SplitDebugWords(const std::string& text);
// An optionally negative decimal read from the start of a word, up to the
// first character that is no digit; 0 when it begins with none.
int32_t ParseLeadingDecimal(const std::string& word);
