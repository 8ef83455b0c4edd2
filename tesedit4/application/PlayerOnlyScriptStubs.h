#pragma once

// The members of the script API that only a running game can answer
// (drawing, movies, running actions and animations, behaviours, networking,
// tweens) bound to bodies that do nothing and give back a zero value, so
// that the game's scripts compile in the editor against the player's API
// without any player state behind it. Also the two renderer hooks that call
// into Lua, emptied the same way. UI thread only.

#include <cstdint>
#include <span>

enum class TStubbedMember : uint8_t { Method, Getter, Setter, Global };

struct TPlayerOnlyStub {
    const char* owner; // null for a built-in global
    const char* member;
    TStubbedMember kind;
    void* entry;
};

std::span<const TPlayerOnlyStub> PlayerOnlyScriptStubs();

// Binds every row to the declared API (every overload of a method); a row
// whose member is not declared is logged. Returns how many rows found no
// member. The API must be registered first; calling it again rebinds the same.
int32_t BindPlayerOnlyScriptStubs();

// The shader draw callback and the particle shader hook, which would run
// Lua while the editor draws, replaced by empty ones. After each Lua state
// is made (making one installs the player's).
void EmptyScriptRenderHooks();
