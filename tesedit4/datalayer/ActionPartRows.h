// The rows of an action's parts as the action list shows them: the block
// depth of each row (conditions open blocks, Else and else-if close a branch
// and open the next, End if closes), collapsed blocks, and a search that
// shows only the matching rows and marks each match.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/store/TTesObjRef.h"

// The fixed condition commands and the custom ones (1000 and above) that
// plug-ins declared as opening a block.
bool IsConditionCommand(int32_t command);
// The custom commands the plug-ins of the open project mark as conditions.
std::set<int32_t>& CustomConditionCommands();

class TActionPartRows {
public:
    // Replaces the rows; collapsed blocks stay collapsed where their part is
    // still a row. The search reads the texts, a row without one its part's
    // name.
    void SetParts(const TObjectVector& parts, const std::vector<std::string>& texts = {});
    // Filters and marks the matches ignoring ASCII case; empty ends the search.
    void SetSearchText(const std::string& text);

    // The list calls this for every row in order; an out-of-order row replays
    // the rows before it.
    void PrepareItem(int32_t row);
    bool IsItemVisible(int32_t row) const;
    // The start of a drawing pass.
    void Reset();
    // A pointer-down at x (list coordinates) on the row: toggles a block
    // opener's collapse when it falls on its tree icon. True when taken.
    bool OnPointerDown(int32_t row, int32_t x);

    bool OpensBlock(int32_t row) const;
    bool IsCollapsed(int32_t row) const;
    // The depth after the last prepared row.
    int32_t Depth() const { return m_depth; }
    int32_t Count() const { return static_cast<int32_t>(m_parts.size()); }
    // Character stretches [start, end) of the row's search matches.
    const std::vector<std::pair<int32_t, int32_t>>& Matches(int32_t row) const;

private:
    void Pass(int32_t row);

    TObjectVector m_parts;
    std::vector<std::string> m_texts;
    std::vector<int32_t> m_collapsed;
    std::string m_search;
    std::vector<bool> m_matched;
    std::vector<std::vector<std::pair<int32_t, int32_t>>> m_matches;
    int32_t m_depth = 0;
    int32_t m_collapsedLevel = -1;
    int32_t m_lastPrepared = -1;
};
