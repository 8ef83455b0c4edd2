#pragma once

// The engine's behaviour interfaces (ScriptObjects.h) over compiled script
// objects: one adapter per script object and kind, holding one strong
// reference of it, found again from the object. A hook calls the script
// object's slot under a script guard, and only when the slot holds the
// script's own code: a default is not called. The adapter has a count of its
// own; the engine's lists hold it, and its last release drops the script
// object. Main thread, except audio sources.

#include "orlin/codegen/BehaviourBindings.h"
#include "orlin/codegen/ScriptObjects.h"

#include <cstddef>

// The adapter for the script object, with one reference for the caller;
// made on the first request. Null for a null object.
GameBehaviour* GameBehaviourAdapter(void* script);
ObjectBehaviour* ObjectBehaviourAdapter(void* script);
CharacterBehaviour* CharacterBehaviourAdapter(void* script);
SceneBehaviour* SceneBehaviourAdapter(void* script);
ButtonBehaviour* ButtonBehaviourAdapter(void* script);
InterfaceBehaviour* InterfaceBehaviourAdapter(void* script);
// A plug-in: Load is the script's Load (a refused load is the caller's to
// drop), OnFrame its Update.
ScriptPlugin* PluginAdapter(void* script);

// The script object an object behaviour adapts; null for a behaviour that
// is not a script's.
void* ScriptOfObjectBehaviour(ObjectBehaviour* behaviour);

// The adapter made for the script object as the kind, without a reference;
// null when there is none.
ScriptObject* FindBehaviourAdapter(void* script, TBehaviourKind kind);

// Whether the script object's class has its own code in the slot.
bool OverridesSlot(const void* script, TBehaviourKind kind, int32_t slot);

// A plug-in's Load; false when refused or failed.
bool LoadPlugin(ScriptPlugin& plugin);

// Runs call(context) under a script guard; false after a script failure
// below it.
bool RunGuardedScriptCall(void (*call)(void* context), void* context);
// Runs call(context, i) for every i below count under one guard for the
// whole walk, which the guarded calls made directly inside it share: a
// script failure ends call i, and the walk goes on with i + 1. Only the
// first guarded call of each call i shares the walk's guard; the calls
// below it take their own. The frames
// between the walk and the failing script are left without their
// destructors, as a guarded call leaves its own: calls keep nothing to
// destroy.
void RunGuardedWalk(size_t count, void (*call)(void* context, size_t index), void* context);
