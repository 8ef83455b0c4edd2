#pragma once

// How the character parts find their character. The character of a link is
// its running instance, and an empty link, or one that names no running
// character, gives the current character. A link "with the default current"
// is the linked data object itself, or the current character's data object
// when the link is empty. Not for use outside this library.

#include "game/actions/PartContext.h"
#include "game/objects/TGCharacter.h"
#include "game/scenes/THScene.h"
#include "game/services/TGameState.h"
#include "game/services/TRunningInstances.h"

// Null without a game control or without any character.
inline THCharacter* LinkedCharacter(const TPartContext& c, int32_t field) {
    TRunningInstances* instances = GetRunningInstances();
    return instances != nullptr ? instances->GetCharacter(c.Link(field)) : nullptr;
}

// The running current character's data object; empty when there is none.
inline TTesObjRef CurrentCharacterObject() {
    TRunningInstances* instances = GetRunningInstances();
    if (instances == nullptr || instances->GetCurrentCharacter() == nullptr) return TTesObjRef();
    return instances->GetCurrentCharacter()->GetDataObject();
}

inline TTesObjRef CharacterOrCurrent(const TPartContext& c, int32_t field) {
    const TTesObjRef linked = c.Link(field);
    return linked.IsEmpty() ? CurrentCharacterObject() : linked;
}

// The data object of the shown scene; empty when none is shown.
inline TTesObjRef ActiveSceneObject() {
    TGameState* state = GetGameState();
    if (state == nullptr || state->GetActiveScene() == nullptr) return TTesObjRef();
    return state->GetActiveScene()->GetDataObject();
}
