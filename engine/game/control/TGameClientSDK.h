#pragma once

// The store clients: Steam and GOG Galaxy. Neither library is bound yet, so
// both report themselves not initialised and every operation gives its
// not-available result (-1 for statistics, false otherwise).

#include <cstdint>

class wxString;

class TSteamSDK {
public:
    bool IsInitialized() const { return false; }
    void RunFrame() {}
    int32_t GetStat(const wxString&) { return -1; }
    bool SetStat(const wxString&, int32_t) { return false; }
    bool ResetAllStats(bool) { return false; }
    bool GetAchievement(const wxString&) { return false; }
    bool SetAchievement(const wxString&) { return false; }
    bool ClearAchievement(const wxString&) { return false; }
    bool OpenWebPage(const wxString&) { return false; }
};

class TGalaxySDK {
public:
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
