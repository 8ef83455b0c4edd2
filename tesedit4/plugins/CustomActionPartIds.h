#pragma once

// The command ids of the action parts plug-ins declare: 1000 plus the
// position of the name in the project's list of custom part names, which
// only ever grows, so a part keeps its id every time the project opens.
// Within one update a name belongs to the first plug-in declaring it.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "data/store/FieldValue.h"
#include "data/store/TTesObjRef.h"
#include "platform/wxString.h"

constexpr int32_t kFirstCustomActionPartId = 1000;

// The names (UTF-8) of the plug-in whose scripts run, with their ids.
std::map<std::string, int32_t>& PluginActionPartIds();

class TCustomActionPartClaims {
public:
    // Reads the game object's list once.
    explicit TCustomActionPartClaims(const TTesObjRef& game);

    // False at the first name claimed already in this update; names before
    // it stay claimed and listed.
    bool Claim(const std::vector<wxString>& names);
    // Fills PluginActionPartIds with the ids of the names.
    void Enter(const std::vector<wxString>& names) const;

private:
    TTesObjRef m_game;
    TStringList m_working;
    std::vector<wxString> m_claimed;
};
