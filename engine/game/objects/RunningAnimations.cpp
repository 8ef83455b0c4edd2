/*
 * Owns the running animation instances and starts, updates, hides and deletes them. An animation
 * started by StartAnimation has one shared instance with a set of owners, while AddAnimation makes
 * detached instances that lookups by animation pass over. UpdateAnimations advances the list by
 * the frame time and deletes what has ended; a preloaded instance stays, inactive, for its next
 * start. Script handlers and owners called from here may change the list, so positions and
 * iterators must not be kept across those calls.
 */
#include "game/objects/RunningAnimations.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TSAnimation.h"
#include "data/store/TTessarline.h"
#include "debug/TraceFlags.h"
#include "game/entities/EntityEvents.h"
#include "game/entities/TEntityRegistry.h"
#include "game/objects/TGAnimation.h"
#include "game/services/TActionStarts.h"
#include "lua/LuaHooks.h"
#include "lua/ScriptHooks.h"
#include "platform/Log.h"
#include "render/pictures/TPictureIO.h"
#include "render/pictures/TPicturePreloadQueue.h"

#include <algorithm>
#include <cstdarg>
#include <set>

namespace {
// The largest size_t, so it also fails the range check in RemoveAnimationAt.
constexpr size_t kNotFound = static_cast<size_t>(-1);

// The raw pointers own their instances: code that takes one out must also delete it. The order of
// the list is the order of updating.
std::vector<TCAnimation*> runningList;
// The animations without frames already reported: a character asks for its
// animation every frame.
std::set<int64_t> reportedWithoutFrames;
std::string startedHandler;
std::string stoppedHandler;

// The cast is unchecked, so every entry of the list has to be a TGAnimation or derived from it.
TGAnimation* At(size_t position) {
    return static_cast<TGAnimation*>(runningList[position]);
}

bool Tracing() {
    return (TraceFlags() & kTraceAnimation) != 0 && GetLogLevel() > 1;
}

// "%s" the animation's name, then the active id and the data id.
void TraceInstance(const wchar_t* format, const TCAnimation& instance) {
    if (!Tracing()) return;
    const TTesObjRef animation = instance.GetAnimationRef();
    Log(2, format, animation.GetName().ToWx().wc_str(), instance.GetActiveObject().GetRef().objectId,
        animation.GetRef().objectId);
}

// "%s" the animation's name, then its id.
void TraceAnimation(const wchar_t* format, const TTesObjRef& animation) {
    if (Tracing()) Log(2, format, animation.GetName().ToWx().wc_str(), animation.GetRef().objectId);
}

bool SameObject(const TTesObjRef& a, const TTesObjRef& b) {
    return a.GetRef() == b.GetRef();
}

// An animation that can show something: frames, a model or a skeleton.
bool CanPlay(const TTesObjRef& animation) {
    if (animation.IsEmpty()) return false;
    const TSAnimation data(animation);
    if (animation.GetListCount(xn::AnimationSprites) > 0 || data.HasOutfitModel() || data.HasModelFiles())
        return true;
    // The level is tested first, so an animation met while logging is off is not marked as
    // reported and can still be logged later.
    if (GetLogLevel() >= 1 && reportedWithoutFrames.insert(animation.GetRef().ToKey()).second)
        Log(1, L"Animation has no frames: \"%s\" (Id: %d)", animation.GetName().ToWx().wc_str(),
            animation.GetRef().objectId);
    return false;
}

template <class T> T* CreateInstance(const TTesObjRef& animation) {
    TTessarline* root = animation.GetRoot();
    if (root == nullptr) return nullptr;
    return new T(root->CreateActiveObject(eActiveAnimations, animation), animation);
}

// Outfits and buttons load their frames after everything else.
bool HasLowPreloadPriority(const TCAnimation& instance) {
    // The parent of the saved object tells which table the animation belongs to; without a parent
    // the table is -1 and the priority normal.
    const TTesObjRef parent = instance.GetActiveObject().GetLink(xn::AnimationSavedObject).GetParent();
    const int32_t table = parent.IsEmpty() ? -1 : parent.GetRef().tableIndex;
    return table == eOutfits || table == eButtons;
}

// An index one step before the frame, so that the forced step lands on it;
// a model animation's frame within its length is taken as it is. Without a
// start frame the index stays as the start left it.
void ApplyStartFrame(TCAnimation& instance, int32_t startFrame) {
    if (startFrame < 0) return;
    if (instance.HasModel() && startFrame < instance.GetDuration()) {
        instance.SetModelFrame(startFrame);
        return;
    }
    const bool opposite = instance.GetActiveObject().GetBool(xn::PlayOppositeDirection);
    // Start frame 5 is stored as 4 when playing forwards and as 6 when playing in the opposite
    // direction; the step then reaches 5 either way.
    TTesObjRef active = instance.GetActiveObject();
    active.SetInt(xn::AnimationCurrentSpriteIndex, opposite ? startFrame + 1 : startFrame - 1, kSetChanged);
}

// Only a preloaded instance that is not showing is started here. One already running keeps its
// direction, frame and size, whatever the caller passed. Null means the instance has ended and is
// waiting for deletion.
TGAnimation* ShowFound(TGAnimation& found, bool reverse, int32_t startFrame, float size) {
    const bool preloaded = found.IsPreloaded();
    const bool active = !found.IsInactive();
    if (preloaded && active) {
        TraceInstance(L"Preloaded animation is already running: \"%s\" (active id: %d, data id: %d)", found);
    } else if (preloaded) {
        TraceInstance(L"Showing preloaded animation: \"%s\" (active id: %d, data id: %d)", found);
        // The order matters: the start sets the index, the start frame overrides it, and the
        // forced step shows the result.
        found.Start(reverse, size);
        ApplyStartFrame(found, startFrame);
        found.NextFrame(true);
    } else if (!active) {
        // Its run ended this frame; the next update deletes it.
        return nullptr;
    } else {
        TraceInstance(L"Animation is already running: \"%s\" (active id: %d, data id: %d)", found);
    }
    return &found;
}

void CallHandler(const std::string& name, const wchar_t* context, const TCAnimation& animation) {
    // An empty name means that no handler is set. Otherwise the handler gets the instance's active
    // object, not the animation's data object.
    if (name.empty()) return;
    SetScriptErrorContext(context);
    CallLuaHookWithObject(name.c_str(), animation.GetActiveObject());
}

void DeleteInstances(std::vector<TCAnimation*>& instances) {
    for (TCAnimation* instance : instances)
        delete instance;
}

} // namespace

TCAnimation* StartAnimation(const TTesObjRef& animation, int64_t owner, bool reverse, int32_t startFrame,
                            float size) {
    if (!CanPlay(animation)) return nullptr;
    // A second start shares the existing instance and only adds its owner; an owner of -1 adds
    // none. While an ended instance still waits for deletion, the start fails with null instead of
    // making another.
    if (TGAnimation* found = FindRunningAnimation(animation)) {
        TGAnimation* shown = ShowFound(*found, reverse, startFrame, size);
        if (shown != nullptr && owner != -1) shown->AddOwner(static_cast<uint32_t>(owner));
        return shown;
    }
    THAnimation* instance = CreateInstance<THAnimation>(animation);
    if (instance == nullptr) return nullptr;
    instance->Start(reverse, size);
    if (RunningPreloader() != nullptr) instance->QueueFramesForPreload(HasLowPreloadPriority(*instance));
    ApplyStartFrame(*instance, startFrame);
    instance->NextFrame(true);
    runningList.push_back(instance);
    TraceInstance(L"Animation added: \"%s\" (active id: %d, data id: %d)", *instance);
    if (owner != -1) instance->AddOwner(static_cast<uint32_t>(owner));
    return instance;
}

// Makes a new instance on each call without looking for a running one, so the same animation can
// run several times at once.
TCAnimation* AddAnimation(const TTesObjRef& animation, bool reverse, float size) {
    if (!CanPlay(animation)) return nullptr;
    THAnimation* instance = CreateInstance<THAnimation>(animation);
    if (instance == nullptr) return nullptr;
    instance->Start(reverse, size);
    if (RunningPreloader() != nullptr) instance->QueueFramesForPreload(true);
    instance->NextFrame(false);
    // Being detached hides the instance from FindRunningAnimationPosition: a later StartAnimation
    // makes its own, and HideAnimation does not reach this one. IsAnimationRunning still finds it
    // by its active object.
    instance->SetDetached(true);
    runningList.push_back(instance);
    TraceInstance(L"Animation added: \"%s\" (active id: %d, data id: %d)", *instance);
    return instance;
}

void PreloadAnimation(const TTesObjRef& animation) {
    if (animation.IsEmpty()) return;
    if (TGAnimation* found = FindRunningAnimation(animation)) {
        TraceAnimation(L"Already existing animation preloaded: \"%s\" (Id: %d)", animation);
        // The mark is enough for a running instance: when it ends, the update keeps it in the list
        // instead of deleting it.
        TTesObjRef(found->GetActiveObject()).SetBool(xn::AnimationPreloaded, true, kSetQuiet);
        return;
    }
    TraceAnimation(L"Animation preloaded: \"%s\" (id: %d)", animation);
    TGAnimation* instance = CreateInstance<TGAnimation>(animation);
    if (instance == nullptr) return;
    TTesObjRef active = instance->GetActiveObject();
    active.SetBool(xn::AnimationPreloaded, true, kSetQuiet);
    // Inactive instances are skipped by the update, so this one waits in the list until ShowFound
    // starts it.
    active.SetBool(xn::AnimationActive, false, kSetQuiet);
    if (TPicturePreloadQueue* queue = RunningPreloader()) {
        // Frames that already have a sprite handle are left out of the queue.
        std::vector<TPictureIO*> waiting;
        for (size_t i = 0; i < instance->GetFrameCount(); ++i)
            if (!instance->GetFrame(i)->SpriteHandleRef()) waiting.push_back(instance->GetFrame(i));
        queue->QueueMany(waiting);
    }
    runningList.push_back(instance);
}

void UnloadAnimation(const TTesObjRef& animation) {
    if (animation.IsEmpty()) return;
    const size_t position = FindRunningAnimationPosition(animation);
    if (position == kNotFound) {
        TraceAnimation(L"Animation could not be unloaded because it is not preloaded: \"%s\" (id: %d)", animation);
        return;
    }
    // An instance that merely runs is left alone. A preloaded one goes even while it is showing,
    // and the stopped handler is not called for it.
    if (!At(position)->IsPreloaded()) return;
    TraceAnimation(L"Animation unloaded: \"%s\" (id: %d)", animation);
    TCAnimation* instance = runningList[position];
    // Taken off the list before the delete, because deleting tells the owners, and they may search
    // or change the list.
    runningList.erase(runningList.begin() + static_cast<std::ptrdiff_t>(position));
    delete instance;
}

void HideAnimation(const TTesObjRef& animation) {
    const size_t position = FindRunningAnimationPosition(animation);
    if (position != kNotFound)
        RemoveAnimationAt(position, animation);
    else
        TraceAnimation(L"Cannot hide animation \"%s\" (Id: %d) because it is not running.", animation);
}

void RemoveAnimationAt(size_t position, const TTesObjRef& animation) {
    if (position >= runningList.size()) return;
    TGAnimation* instance = At(position);
    // Marked inactive before the handler runs, so a handler asking IsAnimationActive already gets
    // false, and one that starts the same animation again gets null unless it is preloaded.
    TTesObjRef(instance->GetActiveObject()).SetBool(xn::AnimationActive, false, kSetQuiet);
    CallAnimationStoppedHandler(*instance);
    // The handler may have changed the list: find the instance again.
    auto found = std::find(runningList.begin(), runningList.end(), instance);
    // An instance no longer listed was removed by the handler and must not be touched any more.
    if (found == runningList.end()) return;
    if (instance->IsPreloaded()) {
        TraceAnimation(L"Preloaded animation hidden: \"%s\" (Id: %d)", animation);
        // A preloaded instance is not deleted, so its owners have to be told here.
        instance->NotifyOwnersStopped();
        return;
    }
    TraceInstance(L"Animation removed: \"%s\" (active id: %d, data id: %d)", *instance);
    // Erased before the owners are told: they may change the list, which would make the iterator
    // invalid.
    runningList.erase(found);
    instance->NotifyOwnersStopped();
    delete instance;
}

// Takes one owner away and hides the animation when none is left. An instance that had no owners
// is hidden too, whichever entity is passed.
void TCAnimation::ReleaseOwner(uint32_t entity) {
    auto found = std::find(runningList.begin(), runningList.end(), this);
    if (found == runningList.end()) {
        TraceAnimation(L"Cannot hide animation \"%s\" (id: %d) because it is not running.", m_animation);
        return;
    }
    TGAnimation& instance = *static_cast<TGAnimation*>(this);
    instance.RemoveOwner(entity);
    if (!instance.GetOwners().empty()) {
        TraceAnimation(
            L"Animation \"%s\" (id: %d) not hidden because there are still other owners of this animation.",
            m_animation);
        return;
    }
    // This call may delete the instance, and m_animation with it, so nothing may use a member
    // afterwards.
    RemoveAnimationAt(static_cast<size_t>(found - runningList.begin()), m_animation);
}

void AttachAnimationsToEntity(uint32_t entity) {
    TTessarlineObject** data = TEntityRegistry::Get().Find<TTessarlineObject*>(entity);
    if (data == nullptr || *data == nullptr) return;
    const TTesObjRef object(*data);
    // The length is read afresh in each round, since receivers of the started event may add
    // animations.
    for (size_t i = 0; i < runningList.size(); ++i) {
        TGAnimation* instance = At(i);
        if (instance->IsInactive() || !SameObject(instance->GetOwnerObject(), object)) continue;
        // The event goes out only when AddOwner reports success.
        if (instance->AddOwner(entity)) SendAnimationStarted(entity, instance);
    }
}

void UpdateAnimations(int32_t frameTime) {
    // By position with the length read afresh: what handlers start this frame
    // is updated in the same pass.
    for (size_t i = 0; i < runningList.size(); ++i) {
        TGAnimation* instance = At(i);
        if (instance->IsSuspended() || instance->IsPaused() || instance->IsInactive()) continue;
        instance->AddElapsed(float(frameTime));
        instance->NextFrame(false);
        // Inactive instances were skipped above, so one that is inactive now ended in this very
        // step. What follows therefore runs once per run: first the follow-up action, then the
        // stopped handler.
        if (!instance->IsInactive()) continue;
        // Other instances tell their owners when they are deleted below; a preloaded one survives
        // and must do it now.
        if (instance->IsPreloaded()) instance->NotifyOwnersStopped();
        const TTesObjRef action = instance->GetAnimationRef().GetLink(xn::AnimationAction);
        if (!action.IsEmpty())
            if (TActionStarts* starts = GetActionStarts()) starts->StartAction(action, false);
        CallAnimationStoppedHandler(*instance);
    }
    // Deleting an instance tells its owners, who may change the list: the
    // list is settled first.
    std::vector<TCAnimation*> ended;
    // With A running, B ended, C ended but preloaded and D running, the list becomes A, C, D and B
    // is deleted. The partition keeps the update order, and unlike a remove it leaves the ended
    // pointers intact behind the kept ones.
    auto kept = std::stable_partition(runningList.begin(), runningList.end(), [](TCAnimation* instance) {
        return !instance->IsInactive() || instance->IsPreloaded();
    });
    ended.assign(kept, runningList.end());
    runningList.erase(kept, runningList.end());
    DeleteInstances(ended);
}

void DeleteAllAnimations() {
    // The instances move to a local list first, so owners told during the deletion find the
    // running list empty.
    std::vector<TCAnimation*> all = std::move(runningList);
    runningList.clear();
    // Another game's animations take the same ids.
    reportedWithoutFrames.clear();
    DeleteInstances(all);
}

// Takes ownership of the instance. Null is ignored, but nothing checks for duplicates or for
// frames.
void AppendRestoredAnimation(TCAnimation* instance) {
    if (instance != nullptr) runningList.push_back(instance);
}

// Gives the first match that is not detached. Inactive instances count as well, whether preloaded
// and waiting or ended and not yet deleted.
size_t FindRunningAnimationPosition(const TTesObjRef& animation) {
    for (size_t i = 0; i < runningList.size(); ++i)
        if (!At(i)->IsDetached() && SameObject(runningList[i]->GetAnimationRef(), animation)) return i;
    return kNotFound;
}

TGAnimation* FindRunningAnimation(const TTesObjRef& animation) {
    const size_t position = FindRunningAnimationPosition(animation);
    return position == kNotFound ? nullptr : At(position);
}

// Compares active objects, which belong to single instances, so detached and inactive ones are
// found too.
TCAnimation* IsAnimationRunning(const TTesObjRef& active) {
    for (TCAnimation* instance : runningList)
        if (SameObject(instance->GetActiveObject(), active)) return instance;
    return nullptr;
}

// False for a preloaded animation that is not showing, and for one that runs only in detached
// instances.
bool IsAnimationActive(const TTesObjRef& animation) {
    const TGAnimation* found = FindRunningAnimation(animation);
    return found != nullptr && !found->IsInactive();
}

// This is the live list, not a copy: starting, hiding or updating animations can invalidate
// iterators into it.
const std::vector<TCAnimation*>& GetRunningAnimations() {
    return runningList;
}

size_t GetRunningAnimationCount() {
    return runningList.size();
}

void SetAnimationStartedHandler(const std::string& name) {
    startedHandler = name;
}

// An empty name switches the handler off.
void SetAnimationStoppedHandler(const std::string& name) {
    stoppedHandler = name;
}

const std::string& GetAnimationStartedHandler() {
    return startedHandler;
}

const std::string& GetAnimationStoppedHandler() {
    return stoppedHandler;
}

void SendAnimationStarted(uint32_t entity, TCAnimation* animation) {
    TEntityRegistry::Get().SendEvent<TAnimationStartedEvent>(entity, animation);
}

void SendAnimationStopped(uint32_t entity, TCAnimation* animation) {
    TEntityRegistry::Get().SendEvent<TAnimationStoppedEvent>(entity, animation);
}

void CallAnimationStartedHandler(const TCAnimation& animation) {
    CallHandler(startedHandler, L"AnimationStartedHook", animation);
}

void CallAnimationStoppedHandler(const TCAnimation& animation) {
    CallHandler(stoppedHandler, L"AnimationStoppedHook", animation);
}
