#pragma once

// AttachBehaviour and RemoveBehaviour of the data-table classes Game,
// Object, Scene, Character, Button and Interface: statics taking the target's
// wrapper and the behaviour object. The running game's behaviour lists lie
// above this library; the game registers the functions that reach them.
// Without them the calls do nothing.

#include "orlin/codegen/BehaviourBindings.h"

class TTessarlineObject;

struct TBehaviourAttachment {
    // target: the data object the wrapper holds (null for an empty one).
    void (*attach)(TBehaviourKind kind, TTessarlineObject* target, void* behaviour) = nullptr;
    void (*remove)(TBehaviourKind kind, TTessarlineObject* target, void* behaviour) = nullptr;
};

void SetBehaviourAttachment(const TBehaviourAttachment& attachment);

// Declares the twelve statics; once, after the data-table classes.
void RegisterBehaviourAttachment();
