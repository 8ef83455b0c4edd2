#pragma once

// The behaviour and plug-in classes scripts derive from, as binding-table
// entries: each has an engine-side table of default hook bodies whose slots
// (0 and 1 the destructor's, then one per hook in declaration order) a
// script class that leaves a hook out keeps. The engine compares a script
// object's slot with these defaults and does not call a default at all.

#include "orlin/codegen/NativeBindings.h"

#include <cstdint>
#include <span>

class TTesObjRef;

enum class TBehaviourKind : int32_t {
    Game,
    Object,
    Character,
    Scene,
    Button,
    Interface,
    AudioSource,
    EditorPlugin,
};

// The slot of each hook, as the engine calls them.
namespace behaviourslot {
constexpr int32_t kAwake = 2, kOnDestroy = 3;
// GameBehaviour and ObjectBehaviour share their first six hooks.
constexpr int32_t kFixedUpdate = 4, kUpdate = 5, kRender = 6, kMouseEvent = 7;
constexpr int32_t kKeyboardEvent = 8, kControllerEvent = 9, kSceneChanged = 10;
constexpr int32_t kOnContact = 8, kOnContactEnd = 9;
constexpr int32_t kCharacterOnStateChange = 4, kCharacterMouseEvent = 5, kCharacterRender = 6,
                  kCharacterUpdate = 7, kCharacterFixedUpdate = 8;
constexpr int32_t kBeginScene = 2, kEndScene = 3, kSceneMouseEvent = 4, kSceneRender = 5, kSceneUpdate = 6,
                  kSceneFixedUpdate = 7;
// Buttons and interfaces.
constexpr int32_t kPanelMouseEvent = 4, kPanelRender = 5, kPanelUpdate = 6, kPanelFixedUpdate = 7;
constexpr int32_t kFillBuffer = 2;
constexpr int32_t kPluginLoad = 2, kPluginUpdate = 3;
} // namespace behaviourslot

// The engine-side table of the kind; its slot count with the destructor's.
void* const* BehaviourDefaultTable(TBehaviourKind kind);
int32_t BehaviourSlotCount(TBehaviourKind kind);
// Whether the entry is the kind's default body of that slot.
bool IsDefaultBehaviourSlot(TBehaviourKind kind, int32_t slot, const void* entry);

// The physics body of a data object's running instance (null: none), the
// ObjectBehaviour's Body; the game enters it.
void SetBehaviourBodyHook(void* (*bodyOf)(const TTesObjRef& object));
// Body of an object behaviour: its object's body; null without the hook.
void* ObjectBehaviourBody(void* behaviour);

// The eight classes' entries, in the order the engine API declares them.
std::span<const NativeClassInfo> BehaviourClassEntries();
