/*
 * Tracks which rows of a part list are shown while the list is walked from top to bottom. SetParts
 * and SetSearchText prepare the data per row; a pass then calls PrepareItem for a row before
 * asking IsItemVisible or Depth, because the collapse state and the depth are those the last
 * prepared row left. Collapsed rows are kept as sorted row numbers, and a running search takes the
 * place of collapsing.
 */
#include "datalayer/ActionPartRows.h"

#include <algorithm>
#include <cctype>

#include "data/schema/GameXmlIds.h"
#include "data/schema/TSAction.h"

namespace {

constexpr int32_t kElse = 5;
constexpr int32_t kEndIf = 6;
constexpr int32_t kNoElseIf = 160;
constexpr int32_t kIndent = 5;
constexpr int32_t kTreeIconEnd = 19;

std::string Folded(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

const std::vector<std::pair<int32_t, int32_t>>& NoMatches() {
    static const std::vector<std::pair<int32_t, int32_t>> none;
    return none;
}

} // namespace

std::set<int32_t>& CustomConditionCommands() {
    static std::set<int32_t> commands;
    return commands;
}

// The fixed set is the engine's own, the one its step loop runs blocks by;
// the custom ones are the open project's plug-ins', not the running game's.
bool IsConditionCommand(int32_t command) {
    if (command >= 1000) return CustomConditionCommands().count(command) != 0;
    return IsBlockCommand(command);
}

void TActionPartRows::SetParts(const TObjectVector& parts, const std::vector<std::string>& texts) {
    // Collapsed blocks are held as row numbers of the old list, so their parts are gathered before
    // the list is replaced and then looked up again: with one part inserted above, collapsed row 4
    // becomes row 5.
    TObjectVector collapsedParts;
    for (int32_t row : m_collapsed)
        if (row < Count()) collapsedParts.push_back(m_parts[static_cast<size_t>(row)]);
    m_parts = parts;
    m_texts = texts;
    m_collapsed.clear();
    for (const TTesObjRef& part : collapsedParts) {
        auto found = std::find(m_parts.begin(), m_parts.end(), part);
        if (found != m_parts.end()) m_collapsed.push_back(static_cast<int32_t>(found - m_parts.begin()));
    }
    // IsCollapsed does a binary search, which needs this order.
    std::sort(m_collapsed.begin(), m_collapsed.end());
    m_collapsed.erase(std::unique(m_collapsed.begin(), m_collapsed.end()), m_collapsed.end());
    if (!m_search.empty()) SetSearchText(m_search);
    Reset();
}

void TActionPartRows::SetSearchText(const std::string& text) {
    m_search = text;
    m_matched.clear();
    m_matches.clear();
    // An empty needle would be found at the same place without end in the loop below, so it must
    // return here.
    if (text.empty()) return;
    const std::string needle = Folded(text);
    for (size_t i = 0; i < m_parts.size(); ++i) {
        const std::string row = Folded(i < m_texts.size() ? m_texts[i] : std::string(m_parts[i].GetName().c_str()));
        std::vector<std::pair<int32_t, int32_t>> found;
        // Matches do not overlap: "aa" in "aaaa" gives [0, 2) and [2, 4).
        for (size_t at = row.find(needle); at != std::string::npos; at = row.find(needle, at + needle.size()))
            found.emplace_back(static_cast<int32_t>(at), static_cast<int32_t>(at + needle.size()));
        m_matched.push_back(!found.empty());
        m_matches.push_back(std::move(found));
    }
}

const std::vector<std::pair<int32_t, int32_t>>& TActionPartRows::Matches(int32_t row) const {
    if (row < 0 || static_cast<size_t>(row) >= m_matches.size()) return NoMatches();
    return m_matches[static_cast<size_t>(row)];
}

void TActionPartRows::Reset() {
    m_depth = 0;
    m_collapsedLevel = -1;
    m_lastPrepared = -1;
}

bool TActionPartRows::OpensBlock(int32_t row) const {
    if (row < 0 || row >= Count()) return false;
    const int32_t command = m_parts[static_cast<size_t>(row)].GetInt(xn::ActionPartCommand);
    return command == kElse || IsConditionCommand(command);
}

bool TActionPartRows::IsCollapsed(int32_t row) const {
    return std::binary_search(m_collapsed.begin(), m_collapsed.end(), row);
}

// Moves the state over one row. Else and else-if keep the depth inside a block: If, step, Else,
// step, End if give 1, 1, 1, 1, 0. With the If collapsed, m_collapsedLevel becomes 1 and hides the
// step, until the Else, or an End if bringing the depth below 1, lifts it. An opener nested at
// depth 2 leaves the level alone, even when it is collapsed itself.
void TActionPartRows::Pass(int32_t row) {
    const TTesObjRef& part = m_parts[static_cast<size_t>(row)];
    const int32_t command = part.GetInt(xn::ActionPartCommand);
    bool closesBranch = false;
    if (command == kElse) {
        m_depth = std::max(m_depth, 1);
        closesBranch = true;
    } else if (IsConditionCommand(command) && command != kNoElseIf && part.GetInt(xn::ActionPartAltInt2) == 1) {
        if (m_depth > 0) --m_depth;
        ++m_depth;
        closesBranch = true;
    } else if (IsConditionCommand(command)) {
        ++m_depth;
    } else if (command == kEndIf && m_depth > 0) {
        --m_depth;
    }
    if (IsCollapsed(row) && (m_collapsedLevel == -1 || m_collapsedLevel == m_depth))
        m_collapsedLevel = m_depth;
    else if (m_collapsedLevel != -1 && (m_depth < m_collapsedLevel || (closesBranch && m_depth == m_collapsedLevel)))
        m_collapsedLevel = -1;
}

void TActionPartRows::PrepareItem(int32_t row) {
    if (row < 0 || row >= Count()) return;
    if (row != m_lastPrepared + 1) {
        Reset();
        for (int32_t earlier = 0; earlier < row; ++earlier) Pass(earlier);
    }
    Pass(row);
    m_lastPrepared = row;
}

bool TActionPartRows::IsItemVisible(int32_t row) const {
    if (!m_search.empty())
        return row >= 0 && static_cast<size_t>(row) < m_matched.size() && m_matched[static_cast<size_t>(row)];
    if (m_collapsed.empty()) return true;
    if (!OpensBlock(row)) return m_collapsedLevel == -1;
    // An opener at the collapsed level is the collapsed row itself and stays visible; deeper
    // openers are hidden with the block.
    return m_collapsedLevel == -1 || m_collapsedLevel == m_depth;
}

bool TActionPartRows::OnPointerDown(int32_t row, int32_t x) {
    if (row < 0 || row >= Count()) return false;
    Reset();
    // Only the rows before this one are prepared, so m_depth is the row's own indent and not the
    // depth it opens: at depth 1 the icon takes x up to 1 * 5 + 19 = 24.
    for (int32_t earlier = 0; earlier < row; ++earlier) PrepareItem(earlier);
    if (!OpensBlock(row) || x > m_depth * kIndent + kTreeIconEnd) return false;
    auto at = std::lower_bound(m_collapsed.begin(), m_collapsed.end(), row);
    if (at != m_collapsed.end() && *at == row)
        m_collapsed.erase(at);
    else
        m_collapsed.insert(at, row);
    return true;
}
