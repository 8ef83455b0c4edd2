/*
 * Gives the action part names of plug-ins their command ids, derived from each name's position in
 * the game's stored list. Claim reserves names and appends new ones to the working copy and the
 * game alike; Enter then fills the shared map that registration reads, so names have to be claimed
 * first.
 */
#include "plugins/CustomActionPartIds.h"

#include <algorithm>

#include "data/schema/GameXmlIds.h"
#include "data/store/TTessarlineObject.h"

namespace {

TStringList::const_iterator FindName(const TStringList& list, const TUtf8String& name) {
    return std::find_if(list.begin(), list.end(), [&](const TUtf8String& entry) { return entry.Equals(name); });
}

} // namespace

std::map<std::string, int32_t>& PluginActionPartIds() {
    static std::map<std::string, int32_t> ids;
    return ids;
}

TCustomActionPartClaims::TCustomActionPartClaims(const TTesObjRef& game) : m_game(game) {
    m_game.GetStrings(xn::GameCustomActionParts, m_working);
}

bool TCustomActionPartClaims::Claim(const std::vector<wxString>& names) {
    for (const wxString& name : names) {
        // A repeat within the same call is refused too. Names handled before the clash stay
        // claimed.
        if (std::find(m_claimed.begin(), m_claimed.end(), name) != m_claimed.end()) return false;
        const TUtf8String utf8(name);
        if (FindName(m_working, utf8) == m_working.end()) {
            m_working.push_back(utf8);
            // A direct write, no command: an undo would give a claimed name's
            // command id to the next name, and the stored parts would change.
            m_game.SetStrings(xn::GameCustomActionParts, m_working, kSetChanged);
        }
        m_claimed.push_back(name);
    }
    return true;
}

void TCustomActionPartClaims::Enter(const std::vector<wxString>& names) const {
    std::map<std::string, int32_t>& ids = PluginActionPartIds();
    ids.clear();
    for (const wxString& name : names) {
        const TUtf8String utf8(name);
        const auto found = FindName(m_working, utf8);
        if (found == m_working.end()) continue;
        // The third name in the list gets the first custom id plus 2, so removing or reordering
        // entries would change existing ids.
        ids[name.ToUtf8()] = kFirstCustomActionPartId + static_cast<int32_t>(found - m_working.begin());
    }
}
