/*
 * Connects the script runtime to the running game through function pointers that
 * RegisterGameBehaviourAttachment installs. A request to attach or remove a behaviour is sent by
 * its kind to the owner of the matching list, which is found from the data object through the game
 * state, the running instances or the entity registry. The other functions give scripts access to
 * the cursor, movies, tweens, timers, actions, animations, dialog options, downloads and the
 * physics world. Game objects are looked up anew for each request and not kept between calls, so a
 * request that finds no running counterpart usually does nothing or returns a neutral value.
 */
#include "game/scripting/GameBehaviourAttachment.h"

#include "data/schema/TTessarlineGame.h"
#include "data/store/TTesObjRef.h"
#include "game/actions/ActionPartRegistries.h"
#include "game/actions/RunningActions.h"
#include "game/actions/TGAction.h"
#include "game/actions/commands/PlayerCommand.h"
#include "game/entities/EPhysicsSystem.h"
#include "game/entities/EntityComponents.h"
#include "game/entities/ObjectComponents.h"
#include "game/entities/TEntityRegistry.h"
#include "game/objects/ObjectScriptOperations.h"
#include "game/objects/RunningAnimations.h"
#include "game/objects/TButton.h"
#include "game/objects/TGCharacter.h"
#include "game/objects/TObject.h"
#include "game/scenes/CommandExecution.h"
#include "game/scenes/TDialogDisplay.h"
#include "game/scenes/THInterface.h"
#include "game/scenes/THScene.h"
#include "game/services/BehaviourCalls.h"
#include "game/services/TGameState.h"
#include "game/services/TRunningInstances.h"
#include "game/services/TScriptHooks.h"
#include "lua/NetworkDownloads.h"
#include "orlin/codegen/BehaviourAdapters.h"
#include "orlin/codegen/BehaviourAttachment.h"
#include "orlin/codegen/BehaviourBindings.h"
#include "orlin/codegen/ScriptActionPartHooks.h"
#include "orlin/codegen/ScriptNetwork.h"
#include "orlin/codegen/ScriptTimers.h"
#include "orlin/runtime/CharacterNatives.h"
#include "orlin/runtime/MovieNatives.h"
#include "orlin/runtime/PhysicsNatives.h"
#include "orlin/runtime/PhysicsWorldNatives.h"
#include "orlin/runtime/SceneObjectNatives.h"
#include "orlin/runtime/SystemNatives.h"
#include "orlin/runtime/TesObjNatives.h"
#include "orlin/runtime/TesObjServices.h"
#include "orlin/runtime/VectorNatives.h"
#include "sound/TMoviePlayer.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// The running instance of the target's entity as T; null when the target
// has no entity (its scene is not shown) or the entity is no T.
template <class T> T* InstanceOnEntity(const TTesObjRef& target) {
    TRunningInstances* instances = GetRunningInstances();
    if (instances == nullptr) return nullptr;
    const int32_t entity = instances->GetEntityOfObject(target);
    // Tested before the conversion below, where -1 would become the valid looking id 4294967295.
    if (entity < 0) return nullptr;
    // The component is itself a pointer, so Find returns a pointer to a pointer. A missing
    // component and a stored null both come out as null.
    T** found = TEntityRegistry::Get().Find<T*>(uint32_t(entity));
    return found != nullptr ? *found : nullptr;
}

// The adapter's own reference goes into the list.
template <class Behaviour> void AwakeAndAppend(std::vector<Behaviour*>& list, Behaviour* behaviour) {
    // Awake runs before the entry exists, so a walk of the list started from inside Awake does not
    // meet this behaviour yet.
    behaviour->Awake();
    list.push_back(behaviour);
}

// Only the active scene counts: a target naming another scene gives null, and the attach then does
// nothing. The emptiness test keeps an empty target from matching a scene without data.
THScene* ActiveSceneShowing(const TTesObjRef& target) {
    TGameState* state = GetGameState();
    THScene* scene = state != nullptr ? state->GetActiveScene() : nullptr;
    return scene != nullptr && scene->GetDataObject() == target && !target.IsEmpty() ? scene : nullptr;
}

THInterface* RunningInterface(const TTesObjRef& target) {
    TRunningInstances* instances = GetRunningInstances();
    return instances != nullptr && !target.IsEmpty() ? instances->FindInterface(target) : nullptr;
}

void AttachGameBehaviour(void* script) {
    // The adapter is made only once a list is there to take it. Made earlier, its reference would
    // have no owner when the hooks are missing. The other attach functions keep the same order.
    if (TScriptHooks* hooks = GetScriptHooks())
        AwakeAndAppend(hooks->GetGameBehaviours(), GameBehaviourAdapter(script));
}

// A scene behaviour is not woken on attach.
void AttachSceneBehaviour(const TTesObjRef& target, void* script) {
    if (THScene* scene = ActiveSceneShowing(target))
        scene->GetBehaviours().push_back(SceneBehaviourAdapter(script));
}

void AttachInterfaceBehaviour(const TTesObjRef& target, void* script) {
    if (THInterface* interface = RunningInterface(target)) {
        InterfaceBehaviour* behaviour = InterfaceBehaviourAdapter(script);
        // Same order as in AwakeAndAppend, written out because the interface takes its entries
        // through AddBehaviour and not through an exposed list.
        behaviour->Awake();
        interface->AddBehaviour(behaviour);
    }
}

void AttachButtonBehaviour(const TTesObjRef& target, void* script) {
    TButton* button = InstanceOnEntity<TButton>(target);
    // Leaves before the adapter is created, so no reference is left over for a button that is not
    // shown.
    if (button == nullptr) return;
    ButtonBehaviour* behaviour = ButtonBehaviourAdapter(script);
    behaviour->Awake();
    button->AddBehaviour(behaviour);
}

void AttachCharacterBehaviour(const TTesObjRef& target, void* script) {
    if (TGCharacter* character = InstanceOnEntity<TGCharacter>(target))
        AwakeAndAppend(character->GetBehaviours(), CharacterBehaviourAdapter(script));
}

void AttachObjectBehaviour(const TTesObjRef& target, void* script) {
    TObject* object = InstanceOnEntity<TObject>(target);
    if (object == nullptr) return;
    ObjectBehaviour* behaviour = ObjectBehaviourAdapter(script);
    behaviour->Awake();
    object->AddBehaviour(behaviour);
    TEntityRegistry& registry = TEntityRegistry::Get();
    // The marker component is what VisitObjectBehaviours walks when it is asked for all entities;
    // without it the object's behaviours would be passed over there. The test keeps a second
    // behaviour on the same object from emplacing the marker again.
    if (registry.Find<TObjectBehaviour>(object->GetEntity()) == nullptr)
        registry.Emplace(object->GetEntity(), TObjectBehaviour());
}

// The target is ignored for the game kind, which has a single list. A kind without a case here
// attaches nothing.
void AttachTo(TBehaviourKind kind, const TTesObjRef& target, void* script) {
    switch (kind) {
    case TBehaviourKind::Game:
        return AttachGameBehaviour(script);
    case TBehaviourKind::Scene:
        return AttachSceneBehaviour(target, script);
    case TBehaviourKind::Interface:
        return AttachInterfaceBehaviour(target, script);
    case TBehaviourKind::Button:
        return AttachButtonBehaviour(target, script);
    case TBehaviourKind::Character:
        return AttachCharacterBehaviour(target, script);
    case TBehaviourKind::Object:
        return AttachObjectBehaviour(target, script);
    default:
        return;
    }
}

// Only a behaviour that was attached as the kind has an adapter to remove.
template <class Behaviour> Behaviour* AttachedAs(void* script, TBehaviourKind kind) {
    // The cast is not checked, so Behaviour has to be the class belonging to kind; RemoveFrom
    // pairs the two in each case. The result may be null, which callers test.
    return static_cast<Behaviour*>(FindBehaviourAdapter(script, kind));
}

void RemoveButtonBehaviour(const TTesObjRef& target, ButtonBehaviour* behaviour) {
    if (TButton* button = InstanceOnEntity<TButton>(target)) button->RemoveBehaviour(behaviour);
}

// The character exposes its list, so it is edited from here, while buttons and scene objects
// remove through their own method. In all three, a target that no longer has an entity makes the
// removal do nothing.
void RemoveCharacterBehaviour(const TTesObjRef& target, CharacterBehaviour* behaviour) {
    if (TGCharacter* character = InstanceOnEntity<TGCharacter>(target))
        RemoveEveryBehaviour(character->GetBehaviours(), behaviour);
}

void RemoveObjectBehaviour(const TTesObjRef& target, ObjectBehaviour* behaviour) {
    if (TObject* object = InstanceOnEntity<TObject>(target)) object->RemoveBehaviour(behaviour);
}

void RemoveFrom(TBehaviourKind kind, const TTesObjRef& target, void* script) {
    // Needed by the game, scene and interface kinds only; the other three reach their list through
    // the target's entity and work without hooks. Scene and interface removal hands the target on
    // to the hooks instead of looking up the running scene or interface as attaching does.
    TScriptHooks* hooks = GetScriptHooks();
    switch (kind) {
    case TBehaviourKind::Game:
        if (auto* behaviour = AttachedAs<GameBehaviour>(script, kind); behaviour && hooks)
            hooks->RemoveGameBehaviour(behaviour);
        return;
    case TBehaviourKind::Scene:
        if (auto* behaviour = AttachedAs<SceneBehaviour>(script, kind); behaviour && hooks)
            hooks->RemoveSceneBehaviour(target, behaviour);
        return;
    case TBehaviourKind::Interface:
        if (auto* behaviour = AttachedAs<InterfaceBehaviour>(script, kind); behaviour && hooks)
            hooks->RemoveInterfaceBehaviour(target, behaviour);
        return;
    case TBehaviourKind::Button:
        if (auto* behaviour = AttachedAs<ButtonBehaviour>(script, kind))
            RemoveButtonBehaviour(target, behaviour);
        return;
    case TBehaviourKind::Character:
        if (auto* behaviour = AttachedAs<CharacterBehaviour>(script, kind))
            RemoveCharacterBehaviour(target, behaviour);
        return;
    case TBehaviourKind::Object:
        if (auto* behaviour = AttachedAs<ObjectBehaviour>(script, kind))
            RemoveObjectBehaviour(target, behaviour);
        return;
    default:
        return;
    }
}

// Null until there is both a game state and a game in it, so callers have to expect null.
TTessarlineObject* GameObject() {
    TGameState* state = GetGameState();
    TTessarlineGame* game = state != nullptr ? state->GetGame() : nullptr;
    return game != nullptr ? game->GetGameObject().Get() : nullptr;
}

// The runtime's table passes plain object pointers; Attach and Remove wrap them in the reference
// type that the lookups take.
void Attach(TBehaviourKind kind, TTessarlineObject* target, void* script) {
    AttachTo(kind, TTesObjRef(target), script);
}
void Remove(TBehaviourKind kind, TTessarlineObject* target, void* script) {
    RemoveFrom(kind, TTesObjRef(target), script);
}

// From the last entity with object behaviours to the first; each object's
// behaviours in list order. The lists are copied (and held) first: a
// callback may attach or remove behaviours.
void VisitObjectBehaviours(int32_t entity, void (*each)(ObjectBehaviour*, void*), void* context) {
    TEntityRegistry& registry = TEntityRegistry::Get();
    std::vector<uint32_t> entities;
    // An entity of 0 or more limits the visit to that one; a negative value means every entity
    // carrying the marker.
    if (entity >= 0) {
        entities.push_back(uint32_t(entity));
    } else {
        const TComponentPool<TObjectBehaviour>* pool = registry.Assure<TObjectBehaviour>();
        // The ids are copied out first, since a callback may add or remove markers and so change
        // the pool during the walk. Entities marked during the walk are not visited.
        for (size_t i = pool->Size(); i-- > 0;) entities.push_back(pool->EntityAt(i));
    }
    for (const uint32_t at : entities) {
        TObject** object = registry.Find<TObject*>(at);
        // Looked up only when its turn comes, because a callback for an earlier entity may have
        // removed this object. For the same reason its list is read here: a behaviour attached to
        // it by an earlier entity's callback is still called.
        if (object == nullptr || *object == nullptr) continue;
        const std::vector<ObjectBehaviour*> behaviours = (*object)->GetBehaviours();
        // All references are taken before the first call and dropped after the last. With A, B and
        // C in the list, if A's callback removes B, B is still called and stays alive until the
        // final loop.
        for (ObjectBehaviour* behaviour : behaviours) behaviour->AddRef();
        for (ObjectBehaviour* behaviour : behaviours) each(behaviour, context);
        for (ObjectBehaviour* behaviour : behaviours) behaviour->Release();
    }
}

// Returns -1 without running instances, the same negative answer that InstanceOnEntity reads as no
// entity.
int32_t EntityOf(const TTesObjRef& object) {
    TRunningInstances* instances = GetRunningInstances();
    return instances != nullptr ? instances->GetEntityOfObject(object) : -1;
}

// Both outputs are always written; without a game state they are 0, 0.
void CursorPosition(int32_t& x, int32_t& y) {
    TGameState* state = GetGameState();
    const wxPoint position = state != nullptr ? state->GetMousePosition() : wxPoint(0, 0);
    x = position.x;
    y = position.y;
}

void MoveCursor(int32_t x, int32_t y) { MoveCursorTo(wxPoint(x, y)); }

void DownloadIntoMemory(const std::string& url, TScriptDownloads::TDone done) {
    // The callback is moved into the closure because it has to outlive this call: the transfer may
    // finish later.
    DownloadMemory(url, [done = std::move(done)](const TDownloadResult& result) { done(result.data); });
}

void DownloadIntoFile(const std::string& url, const std::string& path, TScriptDownloads::TDone done) {
    // The same callback type serves both downloads. Here the data goes to path, so the callback
    // only signals that the transfer has ended.
    DownloadFile(url, path, [done = std::move(done)](const TDownloadResult&) { done(std::string()); });
}
// Gives the body as void*, the type used by the behaviour body hook; the scene object access takes
// GetObjectBody directly.
void* BodyOf(const TTesObjRef& object) { return GetObjectBody(object); }

void ActiveSceneObjects(const TTesObjRef& scene, std::vector<TTesObjRef>& objects) {
    TGameState* state = GetGameState();
    const THScene* running = state != nullptr ? state->GetActiveScene() : nullptr;
    // Replaces the caller's list only when the given scene is the active one; otherwise the list
    // stays as it was passed in.
    if (running != nullptr && !scene.IsEmpty() && running->GetDataObject() == scene) objects = running->GetActiveObjects();
}

void DisplayRect(int32_t& x, int32_t& y, int32_t& width, int32_t& height) {
    const TGameState* state = GetGameState();
    // Without a game state the default viewport is reported, so all four outputs are still
    // written.
    const TViewport viewport = state != nullptr ? state->GetViewport() : TViewport();
    x = viewport.x;
    y = viewport.y;
    width = viewport.width;
    height = viewport.height;
}

// The object under the cursor executes with kind 1, as a click runs it.
void ExecuteObjectUnderCursor() {
    if (GetGameState() != nullptr) ExecuteCommandOnCurrentObject(1);
}

TMovieOptions ScriptMovieOptions() {
    TGameState* state = GetGameState();
    return state != nullptr ? MovieOptionsOf(state->GetGame()->GetGameObject(), TTesObjRef())
                            : TMovieOptions();
}

void StartMovieOn(const TTesObjRef& object, const std::string& path, bool additive, float scale, int32_t x, int32_t y,
                  bool loop) {
    // The hook delivers scale before loop, while this call takes loop before scale. Bool and float
    // convert into each other silently, so a swapped pair would still compile.
    StartObjectMovie(object, path, additive, wxPoint(x, y), loop, scale);
}

void RegisterGameWindowAndMovies() {
    SetGameWindowAccess({&DisplayRect, &ExecuteObjectUnderCursor});
    SetScriptMovieOptions(&ScriptMovieOptions);
}

void AddFieldTween(const TTween& first, const TTween& second, const TTesObjRef& object, int32_t field) {
    TGameState* state = GetGameState();
    // The tweens are held by value, so dropping them here leaves nothing to release, unlike the
    // script calls below.
    if (state == nullptr) return;
    ObjectTween record;
    record.first = first;
    record.second = second;
    record.object = object;
    record.fieldId = field;
    state->AddObjectTween(record);
}

// Scripts' Tes.SetDelay and Tes.Tween: records of the game's lists, which
// own the call from here on.
void AddScriptDelay(double milliseconds, ScriptObject* call) {
    TGameState* state = GetGameState();
    if (state == nullptr) {
        // The caller has handed over its reference with the call. With no list to keep it, it must
        // be released here or the script object would never be freed.
        call->Release();
        return;
    }
    state->GetTweenLists().AddScriptTimer(milliseconds, call);
}

void AddScriptTween(const TTween& tween, ScriptObject* call) {
    TGameState* state = GetGameState();
    if (state == nullptr) {
        // Ownership is as in AddScriptDelay: every path either stores the call or releases it.
        call->Release();
        return;
    }
    state->GetTweenLists().AddScriptTween(tween, call);
}

// The rectangle is written only when the result is true; for an empty or not running character it
// keeps its old content.
bool CharacterPicture(const TTesObjRef& character, ScriptRect& picture) {
    TRunningInstances* instances = GetRunningInstances();
    THCharacter* running =
        instances != nullptr && !character.IsEmpty() ? instances->GetCharacter(character) : nullptr;
    if (running == nullptr) return false;
    const TRect size = running->GetAnimationSize();
    picture = ScriptRect{size.x, size.y, size.width, size.height};
    return true;
}

// Scripts start actions and animations as the player's commands do.
constexpr float kScriptAnimationSize = 100.0f;

void StartScriptAction(const TTesObjRef& action) { StartAction(action); }

// Every unfinished run, not only the first: each stop finishes one.
void StopScriptAction(const TTesObjRef& action) {
    // Counted first and stopped afterwards, so the list is not being walked while StopAction works
    // on it. With three runs of the action, one of them finished, the count is 2. Because the
    // count is fixed, the loop ends even if a stop starts the action again.
    size_t unfinished = 0;
    for (const std::unique_ptr<TGAction>& run : GetRunningActions())
        if (!run->Finished && run->ActionRef == action) ++unfinished;
    for (; unfinished > 0; --unfinished) StopAction(action, true);
}

void ActiveActionOf(const TTesObjRef& action, TTesObjRef& active) { active = GetActiveActionOf(action); }

void PlayScriptAnimation(const TTesObjRef& animation, bool reversed) {
    // A script chooses only the animation and its direction; the remaining arguments are the same
    // for every script call.
    StartAnimation(animation, -1, reversed, -1, kScriptAnimationSize);
}

// Scripts' Tes.CreateEvent: the events of the player's createEvent.
// A number outside CreateEventType posts nothing.
constexpr int32_t kLastScriptEventType = 14;

void PostScriptEvent(int32_t type, int32_t x, int32_t y, int32_t first, int32_t second) {
    // Both ends are included: 0 and 14 are posted, -1 and 15 are not.
    if (type < 0 || type > kLastScriptEventType) return;
    PostSyntheticEvent(type, wxPoint(x, y), first, second);
}

// Scripts' Dialog members: the game control's option display.
TDialogDisplay* ScriptDialogDisplay() {
    // The display is part of the running instances, so the pointer is good only as long as they
    // are. The functions below fetch it for each call and do not store it.
    TRunningInstances* instances = GetRunningInstances();
    return instances != nullptr ? &instances->GetDialogDisplay() : nullptr;
}

// A result of 0 can also mean that there is no display, so it does not prove that an option is
// active.
int32_t DisplayActiveOption() {
    TDialogDisplay* display = ScriptDialogDisplay();
    return display != nullptr ? display->GetActiveOption() : 0;
}

void DisplaySetActiveOption(int32_t option) {
    if (TDialogDisplay* display = ScriptDialogDisplay()) display->SetActiveOption(option);
}

int32_t DisplayScrollPosition() {
    TDialogDisplay* display = ScriptDialogDisplay();
    return display != nullptr ? display->GetScrollPosition() : 0;
}

void DisplaySetScrollPosition(int32_t lines) {
    if (TDialogDisplay* display = ScriptDialogDisplay()) display->SetScrollPosition(lines);
}

int32_t DisplayOptionCount() {
    TDialogDisplay* display = ScriptDialogDisplay();
    return display != nullptr ? display->GetOptionCount() : 0;
}

// Scripts' b2World.Instance: the scene objects' one world.
b2World* ScenePhysicsWorld() { return &GetPhysicsSystem().GetWorld(); }

} // namespace

void RegisterScriptDownloads() { SetScriptDownloads({&DownloadIntoMemory, &DownloadIntoFile}); }

// The braced tables are filled by position, and several neighbours share a signature, such as
// Attach and Remove or the start and stop of an action. Swapping two of those would compile and
// call the wrong function, so the order has to follow the fields of each table.
void RegisterGameBehaviourAttachment() {
    SetBehaviourAttachment({&Attach, &Remove, &VisitObjectBehaviours});
    SetEntityOfObjectHook(&EntityOf);
    SetGameObjectHook(&GameObject);
    SetActionPartHookRegistry(&RegisterScriptActionPartHook);
    SetCursorAccess({&CursorPosition, &MoveCursor});
    SetSceneObjectAccess({&GetObjectBody, &GetObjectMovie, &StartMovieOn, &GetBodyObject, &ActiveSceneObjects});
    RegisterScriptDownloads();
    SetBehaviourBodyHook(&BodyOf);
    RegisterGameWindowAndMovies();
    SetObjectTweenHook(&AddFieldTween);
    SetScriptTimerLists({&AddScriptDelay, &AddScriptTween});
    SetCharacterPictureHook(&CharacterPicture);
    SetRunningObjectHooks({&StartScriptAction, &StopScriptAction, &IsActionRunning, &ActiveActionOf,
                           &PlayScriptAnimation, &HideAnimation});
    // Registers the function, not the world, so the physics system is asked at the time a script
    // needs it.
    SetScriptPhysicsWorldSource(&ScenePhysicsWorld);
    SetSyntheticEventPoster(&PostScriptEvent);
    SetDialogDisplayHooks({&DisplayActiveOption, &DisplaySetActiveOption, &DisplayScrollPosition,
                           &DisplaySetScrollPosition, &DisplayOptionCount});
}
