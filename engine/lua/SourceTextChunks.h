// Lua does not check a precompiled chunk: a crafted one reads and writes
// memory at will (a constant index out of range is enough). The editor's
// state runs the plug-ins of whatever project is open, so there every way a
// script loads code takes source text only, and a precompiled chunk gets
// Lua's own refusal, "attempt to load a binary chunk (mode is 't')". The
// player's state keeps Lua's functions as they are.
#pragma once

struct lua_State;

// load, loadfile and dofile, and require's searcher of Lua files, for source
// text only; text chunks load as before. Once per state, after its standard
// libraries.
void LoadSourceTextOnly(lua_State* state);
