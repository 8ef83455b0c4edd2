// Calls from the object store up into the script layers, registered by them at
// start-up. Every hook may stay null: the store then does without (no Lua
// state, no compiled scripts), which is how its own tests run.
#pragma once

#include <cstdint>

struct TObjectId;

struct TStoreHooks {
    // Frees an object's Lua registry reference and the Lua cache entry of the
    // record ((-1, -1) empties the whole cache).
    void (*releaseLuaObjectRef)(const TObjectId& id, int32_t scriptRef) = nullptr;
    // Drops what the Lua layer caches for a field's values (-1: all fields,
    // record (-1, -1): every object) so scripts read the field again.
    void (*dropLuaObjectRefs)(const TObjectId& id, int32_t fieldId) = nullptr;
    // Reference counting of the compiled-script listeners the objects hold
    // (each given as the listener it was registered as).
    void (*scriptObjectAddRef)(void* object) = nullptr;
    void (*scriptObjectRelease)(void* object) = nullptr;
    // Runs call(context) inside the compiled-script runtime's guard, so a
    // script failure returns here as if the call had finished.
    void (*scriptCallGuard)(void (*call)(void* context), void* context) = nullptr;
};

// The registered hooks; the defaults are all null.
TStoreHooks& StoreHooks();
