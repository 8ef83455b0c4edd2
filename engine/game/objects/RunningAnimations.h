#pragma once

// The running list: every animation that plays or waits to play, in the order
// added, owned by the list (removing an entry deletes the instance). Owners
// are entities: they learn of an instance's start and end through the
// animation events, scripts through the registered "animationStarted" and
// "animationStopped" handlers. Main thread only; handlers, frame actions and
// Lua calls made during UpdateAnimations may start and stop animations.

#include "data/store/TTesObjRef.h"

#include <cstdint>
#include <string>
#include <vector>

class TCAnimation;
class TGAnimation;

// owner -1: none; startFrame -1: none. The instance, or null.
TCAnimation* StartAnimation(const TTesObjRef& animation, int64_t owner, bool reverse, int32_t startFrame,
                            float size);
// A new instance no lookup finds and no owner holds.
TCAnimation* AddAnimation(const TTesObjRef& animation, bool reverse, float size);
void PreloadAnimation(const TTesObjRef& animation);
void UnloadAnimation(const TTesObjRef& animation);
void HideAnimation(const TTesObjRef& animation);
void RemoveAnimationAt(size_t position, const TTesObjRef& animation);
// The entity becomes an owner of the running instances of its data object.
void AttachAnimationsToEntity(uint32_t entity);
// Advances every running animation by the frame time (milliseconds).
void UpdateAnimations(int32_t frameTime);
void DeleteAllAnimations();
// Takes over an instance rebuilt from its active-animation object (a
// savegame's), at the end of the list.
void AppendRestoredAnimation(TCAnimation* instance);

// The first instance of the animation that is not detached, or null.
TGAnimation* FindRunningAnimation(const TTesObjRef& animation);
size_t FindRunningAnimationPosition(const TTesObjRef& animation);
// The instance whose active-animation object this is, or null.
TCAnimation* IsAnimationRunning(const TTesObjRef& active);
bool IsAnimationActive(const TTesObjRef& animation);
const std::vector<TCAnimation*>& GetRunningAnimations();
size_t GetRunningAnimationCount();

void SetAnimationStartedHandler(const std::string& name);
void SetAnimationStoppedHandler(const std::string& name);
const std::string& GetAnimationStartedHandler();
const std::string& GetAnimationStoppedHandler();

// The animation events to an entity's attached objects.
void SendAnimationStarted(uint32_t entity, TCAnimation* animation);
void SendAnimationStopped(uint32_t entity, TCAnimation* animation);
// Calls the registered Lua handler with the instance's active object.
void CallAnimationStartedHandler(const TCAnimation& animation);
void CallAnimationStoppedHandler(const TCAnimation& animation);
