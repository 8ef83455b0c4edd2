#pragma once

// What replaces the running game, for the parts below the game control:
// another game file of its folder, a restart, or a savegame; and the
// savegames kept and removed.

#include "platform/wxString.h"

#include <cstdint>

class TSavegames {
public:
    virtual bool SwitchGame(const wxString& fileName, bool runStartAction) = 0;
    virtual bool RestartGame() = 0;
    // A number 0 or more is a bookmark, -1 the savegame selected in the menu
    // on screen; SavegameExists also takes -2 (the menu's slot under the
    // mouse) and -3 (any savegame file).
    virtual void SaveGame(int32_t number) = 0;
    virtual bool LoadGame(int32_t number) = 0;
    virtual bool SavegameExists(int32_t number) = 0;
    virtual void DeleteSavegame(int32_t number) = 0;

protected:
    ~TSavegames() = default;
};

// The running game control's; null when none runs.
TSavegames* GetSavegames();
