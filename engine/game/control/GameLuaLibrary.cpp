#include "game/control/GameLuaLibrary.h"

#include "lua/BuiltinGlobals.h"

void RegisterGameLuaLibrary(lua_State* state) {
    RegisterSystemTable(state);
    RegisterTimedCallbackGlobals(state);
    RegisterTextScrollPaneType(state);
    RegisterMovieType(state);
    // Savegames keep only the globals a game's scripts made.
    CollectBuiltinGlobals(state);
}
