#pragma once

// The store clients: Steam, loaded at run time from the game's folder, and
// GOG Galaxy, whose library this player does not bind (it reports itself not
// initialised and every operation gives its not-available result).

#include "game/services/TSteamSDK.h"

#include <cstdint>

class wxString;

class TGalaxySDK {
public:
    virtual ~TGalaxySDK() = default;
    bool IsInitialized() const { return false; }
    bool IsReady(bool) const { return false; }
    bool Init(const wxString&, const wxString&) { return false; }
    void ProcessData() {}
    int32_t GetStat(const wxString&) { return -1; }
    bool SetStat(const wxString&, int32_t) { return false; }
    bool ResetStats() { return false; }
    bool GetAchievement(const wxString&) { return false; }
    bool SetAchievement(const wxString&) { return false; }
    bool ClearAchievement(const wxString&) { return false; }
    bool OpenWebPage(const wxString&) { return false; }
};

class TGameClientSDK {
public:
    TSteamSDK steam;
    TGalaxySDK galaxy;
};
