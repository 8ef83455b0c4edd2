/*
 * Keeps one file-local copy of the role pointers, which registration overwrites as a whole and the
 * accessors read. Only the pointers are copied: the registering side keeps ownership and must
 * register again before a role object dies.
 */
#include "game/services/GameRoles.h"

#include "game/services/TActionStarts.h"
#include "game/services/TGameState.h"
#include "game/services/TRunningInstances.h"
#include "game/services/TSavegames.h"
#include "game/services/TSceneChanges.h"
#include "game/services/TScriptHooks.h"

namespace {
TGameRoles registered;
} // namespace

void RegisterGameRoles(const TGameRoles& roles) {
    registered = roles;
}

TGameState* GetGameState() {
    return registered.state;
}

TRunningInstances* GetRunningInstances() {
    return registered.instances;
}

TSavegames* GetSavegames() {
    return registered.savegames;
}

TSceneChanges* GetSceneChanges() {
    return registered.sceneChanges;
}

TScriptHooks* GetScriptHooks() {
    return registered.scriptHooks;
}

TActionStarts* GetActionStarts() {
    return registered.actionStarts;
}
