#pragma once

// AttachBehaviour and RemoveBehaviour of the data-table classes Game,
// Object, Scene, Character, Button and Interface: statics taking the target's
// wrapper and the behaviour object. The running game's behaviour lists lie
// above this library; the game registers the functions that reach them.
// Without them the calls do nothing.

#include "orlin/codegen/BehaviourBindings.h"

#include <cstdint>

class ObjectBehaviour;
class TTessarlineObject;

struct TBehaviourAttachment {
    // target: the data object the wrapper holds (null for an empty one).
    void (*attach)(TBehaviourKind kind, TTessarlineObject* target, void* behaviour) = nullptr;
    void (*remove)(TBehaviourKind kind, TTessarlineObject* target, void* behaviour) = nullptr;
    // Calls each(behaviour, context) for the object behaviours of the running
    // scene's objects (entity -1) or of the one entity.
    void (*visitObjectBehaviours)(int32_t entity, void (*each)(ObjectBehaviour* behaviour, void* context),
                                  void* context) = nullptr;
};

void SetBehaviourAttachment(const TBehaviourAttachment& attachment);

// ObjectBehaviour.GetBehaviours(callback) and (ID, callback): the callback
// gets every script behaviour of the running scene's objects, or those of
// the object's entity.
void ScriptGetBehaviours(void* closure);
void ScriptGetBehavioursOf(int32_t id, void* closure);

// Declares the twelve statics; once, after the data-table classes.
void RegisterBehaviourAttachment();
