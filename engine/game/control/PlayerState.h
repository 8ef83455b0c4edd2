#pragma once

// The player entry's process-wide state: what main, Init, Shutdown and the
// frame function share. One instance, on the main thread only.

#include "game/control/MouseCodes.h"
#include "game/control/TPlayerSettings.h"
#include "game/services/TViewport.h"
#include "platform/Geometry.h"
#include "platform/wxString.h"

#include <cstdint>
#include <cstdio>
#include <string>

struct TPlayerState {
    wxString logPath;
    // Why the start failed, in words for the person who started it; the
    // first cause noted stays.
    wxString startFailure;
    FILE* logFile = nullptr;
    wxString windowTitle = wxString(L"Tessarline Player");
    wxString startSceneName;

    std::string debuggerHost; // not empty: a debugger is to be used
    int32_t debuggerPort = 40001; // the port of the "deb" option
    int32_t debuggerRequested = 0;
    bool luaProfiling = false;
    bool frameProfiling = false;

    // Read from config.ini in the working directory; the per-game record is
    // read from the user-data folder and written back at shut-down.
    TPlayerSettings startupSettings;
    TPlayerSettings gameSettings;

    wxPoint mousePosition; // in game coordinates
    TViewport viewport;
    uint32_t windowFlags = 0;

    bool running = true;
    // The process's exit status once the frame loop ends.
    int exitStatus = 0;
    bool windowVisible = false;
    bool mouseInside = false;
    bool hasFocus = false;
    TMouseClicks clicks;
    int32_t holdTime = 0; // the game's GameHoldTime

    bool docFlag = false;
    bool networkFiles = false;

    // The frame pump's own state.
    uint64_t lastFrameTick = 0;
    bool focusPauseMemory = false;
};

TPlayerState& PlayerState();
