#pragma once

// The roles the game control plays for the running game's parts below it.
// The control registers them together while it lives and takes them back at
// its end, so each role's accessor is null exactly when no game control runs
// (the parts' own tests without one). Main thread only.

class TActionStarts;
class TGameState;
class TRunningInstances;
class TSavegames;
class TSceneChanges;
class TScriptHooks;

struct TGameRoles {
    TGameState* state = nullptr;
    TRunningInstances* instances = nullptr;
    TSavegames* savegames = nullptr;
    TSceneChanges* sceneChanges = nullptr;
    TScriptHooks* scriptHooks = nullptr;
    TActionStarts* actionStarts = nullptr;
};

// Every role at once: one left null in roles is null afterwards, whatever
// was registered before; an empty TGameRoles takes them all back.
void RegisterGameRoles(const TGameRoles& roles);
