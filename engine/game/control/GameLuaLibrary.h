#pragma once

// The part of the Lua library that reaches the running game: the global
// `system`, the timed callbacks startCallbackTween and setDelay, movies
// (movieOpen, openedVideos, playObjectMovie) and text scroll panes
// (createTextScrollPane). Registered on the game's Lua state once it is made.

struct lua_State;

void RegisterGameLuaLibrary(lua_State* state);

// The steps of RegisterGameLuaLibrary.
void RegisterSystemTable(lua_State* state);
void RegisterTimedCallbackGlobals(lua_State* state);
void RegisterMovieType(lua_State* state);
void RegisterTextScrollPaneType(lua_State* state);
