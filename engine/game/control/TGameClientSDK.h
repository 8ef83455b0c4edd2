#pragma once

// The store clients the main loop gives a frame: Steam and GOG Galaxy. Neither
// library is bound yet, so both report themselves not initialised and the
// frame calls are never made.

class TSteamSDK {
public:
    bool IsInitialized() const { return false; }
    void RunFrame() {}
};

class TGalaxySDK {
public:
    bool IsInitialized() const { return false; }
    void ProcessData() {}
};

class TGameClientSDK {
public:
    TSteamSDK steam;
    TGalaxySDK galaxy;
};
