// Sprite values in Lua ("Tessarline.TSprite"): a userdata owning its own copy
// of a sprite (a picture path, a position and a pause). Changing it changes no
// data object until a script stores it with setValue.
#pragma once

#include "lua/EngineUserdata.h"

struct lua_State;
class TSprite;

inline constexpr const char* kSpriteMetatable = "Tessarline.TSprite";
inline constexpr TUserdataType kSpriteUserdata{kSpriteMetatable};

// The metatable, its methods and the global createSprite.
void RegisterSpriteType(lua_State* state);
// Pushes a new sprite userdata holding a copy of the sprite.
void PushSprite(lua_State* state, const TSprite& sprite);
// The sprite pointer of the userdata at the index (Lua's standard argument
// error otherwise).
TSprite** CheckSpriteArg(lua_State* state, int index);
