/*
 * Turns a scene's data object into entities under one root and keeps them in step with later
 * writes to that data. SetDataObject builds the root and its objects; Enter then sets up
 * scrolling, menu pauses, characters, behaviours and entry actions, and Leave winds the shown part
 * down. The steps of Enter depend on each other: ApplyPendingScroll comes last because it reads
 * the area from PrepareScroll and the pending position that SwitchMenuState may set. Draw order
 * lives in EParent::key, which is assigned so that it rises along m_objects. Characters belong to
 * the running instances, and m_characters holds plain pointers that UpdateCharacters gathers anew.
 */
#include "game/scenes/THScene.h"
#include "game/scenes/TMSavegame.h"

#include "animation/particles/ParticleNode.h"
#include "data/schema/CommandExecutionValues.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTessarline.h"
#include "game/entities/ComponentBehaviours.h"
#include "game/entities/EntityComponents.h"
#include "game/entities/EntityEvents.h"
#include "game/entities/EntityIndexFamilies.h"
#include "game/entities/SceneComponents.h"
#include "game/entities/TEntityRegistry.h"
#include "game/objects/AnimationPersistence.h"
#include "game/objects/RunningAnimations.h"
#include "game/objects/TGCharacter.h"
#include "game/objects/TObject.h"
#include "game/scenes/TObjectUnderCursor.h"
#include "game/services/BehaviourCalls.h"
#include "game/services/TActionStarts.h"
#include "game/services/TGameState.h"
#include "game/services/TRunningInstances.h"
#include "game/services/TSceneChanges.h"
#include "lua/LuaState.h"
#include "lua/ParticleBindings.h"
#include "orlin/codegen/ScriptObjects.h"
#include "render/pictures/TPictureIO.h"
#include "sound/TSoundFFMPEG.h"

#include <algorithm>
#include <cmath>

namespace {

// Sort values move up towards this, the particle system's.
constexpr float kFrontmost = 10000.0f;
// A scene's new background music fades in this long.
constexpr int32_t kMusicFadeMs = 3000;

// Gives an empty reference when the scene has no root, so callers can go on to read links from the
// result without a null pointer.
TTesObjRef GameOfScene(const TTesObjRef& scene) {
    TTessarline* root = scene.GetRoot();
    return root != nullptr ? root->GetGameObject() : TTesObjRef();
}

// A sort value of -1 (none) or one not above the previous lies just above it.
float NextSortValue(uint32_t entity, float previous) {
    // An entity without EParent takes no place in the order, so the previous value passes through
    // unchanged to the next object.
    EParent* parent = TEntityRegistry::Get().Find<EParent>(entity);
    if (parent == nullptr) return previous;
    // Example: with previous at 5, a key of 7 stays, while keys of -1, 3 or 5 become the next
    // float above 5. Equal keys are raised too, so no two objects in a row share a value. The
    // explicit test for -1 matters when previous lies below -1.
    if (parent->key == -1.0f || !(parent->key > previous))
        parent->key = std::nextafterf(previous, kFrontmost);
    return parent->key;
}

// A position of (-1, -1) or (0, 0) on a scene is its first object's, when
// that one lies inside.
wxPoint FallbackPosition(const TTesObjRef& scene, const wxPoint& position) {
    // Either special position counts as "not given"; a point with just one coordinate at 0 or -1,
    // such as (0, 40), is a real position and is returned as it is.
    if (position != wxPoint(-1, -1) && position != wxPoint(0, 0)) return position;
    TObjectVector objects;
    scene.GetLinks(xn::SceneObjects, 1, objects);
    if (objects.empty() || objects.front().IsEmpty()) return position;
    const wxPoint& first = objects.front().GetPoint(xn::ObjectPosition);
    // Both coordinates must be above zero. A first object at (0, 120) is not used, and the
    // caller's special position comes back.
    return first.x > 0 && first.y > 0 ? first : position;
}

// Takes the character out of drawing while the character itself lives on. Besides losing its two
// components it falls silent, gives up its animations and is cut from its scene's root, so a later
// UpdateCharacters has to add the components and the parent again.
void RemoveCharacterFromDrawing(TGCharacter& character) {
    TEntityRegistry& registry = TEntityRegistry::Get();
    registry.Remove<ERenderable>(character.GetEntity());
    registry.Remove<ECharacterOnScene>(character.GetEntity());
    character.StopWalkingSound();
    character.ReleaseAllAnimations();
    if (EParent* parent = registry.Find<EParent>(character.GetEntity())) {
        parent->parent = -1;
        parent->depth = 1;
    }
}

} // namespace

// Through the inverse of the root's transform (scroll and scale), truncated.
wxPoint TGScene::ScreenToScene(const wxPoint& point) const {
    // Without a transform the point is returned unconverted.
    const RTransform* transform = TEntityRegistry::Get().Find<RTransform>(m_entity);
    if (transform == nullptr) return point;
    // The matrix is stored column by column, so the translation sits in m[6] and m[7]. With a
    // scale of 2 and a scroll of 100, m[0] is 0.5 and m[6] is 100, and screen x 50 gives 0.5 * 50
    // + 100 = 125. The cast cuts towards zero, so -0.5 becomes 0.
    const auto& m = transform->inverse;
    const float x = float(point.x), y = float(point.y);
    return wxPoint(static_cast<int32_t>(m[0] * x + m[3] * y + m[6]),
                   static_cast<int32_t>(m[1] * x + m[4] * y + m[7]));
}

// The registry's update passes reach the scene's behaviours through the
// class hooks, as they reach those of interfaces, buttons and objects.
TGScene::TGScene() : m_entity(TEntityRegistry::Get().Create()), m_particleEntity(TEntityRegistry::kNoEntity) {
    TEntityRegistry& registry = TEntityRegistry::Get();
    const uint32_t type = ClassIndex<TGScene>();
    // The hooks below get this pointer back as void* and cast it to TGScene*, so it has to be
    // registered as a TGScene*, also when the object is a THScene.
    registry.AttachObject(m_entity, type, this);
    // The hooks are filed under the class index and not under the entity, so a further scene just
    // writes the same two pointers again.
    registry.SetComponentPointer<TFrameUpdateEvent>(type, RunUpdate);
    registry.SetComponentPointer<TFixedUpdateEvent>(type, RunFixedUpdate);
}

void TGScene::RunUpdate(void* instance, float seconds) {
    CallEachBehaviour(static_cast<TGScene*>(instance)->m_behaviours,
                      [seconds](SceneBehaviour& behaviour) { behaviour.Update(seconds); });
}

void TGScene::RunFixedUpdate(void* instance) {
    CallEachBehaviour(static_cast<TGScene*>(instance)->m_behaviours,
                      [](SceneBehaviour& behaviour) { behaviour.FixedUpdate(); });
}

// The root entity goes last, because ClearRunningObjects still compares parents with m_entity. It
// also goes before the members are freed, so its RSprite component is gone by the time
// m_background deletes the picture.
TGScene::~TGScene() {
    DestroyParticleSystem();
    ClearRunningObjects();
    TEntityRegistry::Get().Destroy(m_entity);
}

// The characters list stays: UpdateCharacters rebuilds it.
void TGScene::ClearRunningObjects() {
    // Characters are detached only while their parent is still this root; one that already stands
    // under another scene's root keeps that parent. The pointers in m_characters are followed
    // here, so those characters must still exist.
    m_objects.clear();
    for (TGCharacter* character : m_characters)
        if (EParent* parent = TEntityRegistry::Get().Find<EParent>(character->GetEntity());
            parent != nullptr && parent->parent == int32_t(m_entity))
            parent->parent = -1;
    ClearSavegames();
}

// The former objects are cleared before m_scene changes, and the root is built before the objects
// that are created under it. The savegame menu comes last and only for menus, which IsMenu reads
// from the new m_scene.
void TGScene::SetDataObject(const TTesObjRef& scene) {
    ClearRunningObjects();
    m_scene = scene;
    BuildRoot();
    CreateObjects();
    if (IsMenu()) SetUpSavegameMenu();
}

// The root is drawn like any entity, before its children: the background
// picture, white and opaque, scrolled over the view of the game's size.
void TGScene::BuildRoot() {
    TEntityRegistry& registry = TEntityRegistry::Get();
    m_background = std::make_unique<TPictureIO>(m_scene.GetSprite(xn::SceneSprite), false);
    // The size has to be read before GetWidth and GetHeight fill the scroll component further
    // down.
    m_background->ReadSize();
    // The component holds a bare pointer into m_background, so whoever replaces or frees the
    // picture must also replace or remove the component.
    registry.Emplace(m_entity, RSprite{m_background.get()});
    registry.Emplace(m_entity, RColor());
    registry.Emplace(m_entity, RTransform());
    registry.Emplace(m_entity, ERenderable());
    registry.Emplace(m_entity, EActive());
    registry.Emplace<TGScene*>(m_entity, this);
    // The field is a percentage: 75 becomes a factor of 0.75. An empty scene counts as full
    // brightness.
    const int32_t brightness = m_scene.IsEmpty() ? 100 : m_scene.GetInt(xn::SceneBrightness);
    registry.Emplace(m_entity, RBrightness{float(brightness) / 100.0f});
    RSceneScroll scroll;
    if (TTessarline* root = m_scene.GetRoot()) {
        const wxPoint& view = root->GetGameObject().GetPoint(xn::GameWindowResolution);
        scroll.viewWidth = view.x;
        scroll.viewHeight = view.y;
    }
    scroll.sceneSize = wxPoint(m_background->GetWidth(), m_background->GetHeight());
    // When the scene is built again, the existing component is overwritten in place, which also
    // resets the scroll position to its defaults.
    if (RSceneScroll* existing = registry.Find<RSceneScroll>(m_entity))
        *existing = scroll;
    else
        registry.Emplace(m_entity, scroll);
}

// From the last object to the first, each in front of the one made before
// it unless its own sort value already is: the objects earlier in the list
// lie in front.
void TGScene::CreateObjects() {
    // Example: objects A, B, C with sort values -1, 5 and 2 are made as C, B, A. C keeps 2, B
    // keeps 5, and A gets the next float above 5 and so lies in front.
    TObjectVector objects;
    m_scene.GetLinks(xn::SceneObjects, 1, objects);
    TEntityRegistry& registry = TEntityRegistry::Get();
    // The create context names the root while the objects are made, and is put back to none
    // afterwards so that entities created elsewhere do not end up under this scene.
    registry.SetCreateContext(m_entity);
    float previous = -1.0f;
    for (auto object = objects.rbegin(); object != objects.rend(); ++object) {
        if (object->IsEmpty()) continue;
        // m_objects therefore runs from back to front, the reverse of the data list. SyncObjects
        // relies on this when it takes the last element as the frontmost.
        m_objects.push_back(std::make_unique<TObject>(*object));
        previous = NextSortValue(m_objects.back()->GetEntity(), previous);
    }
    registry.SetCreateContext(TEntityRegistry::kNoEntity);
}

// Compares the underlying references, one object after the other. Entities are unsigned, and the
// cast to a signed number makes room for -1 as "not found".
int32_t TGScene::FindEntityOfObject(const TTesObjRef& object) const {
    for (const std::unique_ptr<TObject>& running : m_objects)
        if (running->GetRef() == object.GetRef()) return static_cast<int32_t>(running->GetEntity());
    return -1;
}

std::vector<TTesObjRef> TGScene::GetActiveObjects() const {
    std::vector<TTesObjRef> active;
    for (const std::unique_ptr<TObject>& running : m_objects)
        if (running->IsActive()) active.push_back(running->GetDataObject());
    return active;
}

bool TGScene::IsMenu() const {
    return m_scene.GetBool(xn::SceneIsMenu);
}

// The order matters. Characters are gathered before the scroll, which may follow one of them, and
// behaviours have begun before the entry actions start, so an action already finds them in the
// list.
void TGScene::Enter() {
    PrepareScroll();
    SwitchMenuState();
    TGameState* state = GetGameState();
    if (TRunningInstances* instances = GetRunningInstances()) instances->UpdateInterfaces(false, nullptr);
    TTesObjRef game = GameOfScene(m_scene);
    if (state != nullptr) {
        // A menu shows its own cursor. A scene shows the active command's, but only if that
        // command has a cursor picture; otherwise the cursor stays as it was.
        const TTesObjRef command = game.GetLink(xn::GameActiveCommand);
        if (IsMenu())
            state->SetCursor(m_scene.GetLink(xn::SceneCursor));
        else if (!command.IsEmpty() && !command.GetLink(xn::ButtonCursor).IsEmpty())
            state->SetCursor(command);
    }
    UpdateCharacters();
    // Snoop markers start switched off at every entry, whatever state a fade was in before.
    m_snoop = TSnoopFade();
    LoadLightMap();
    if (state != nullptr) state->ResetInteraction();
    BeginComponentBehaviours();
    LoadParticleSystems();
    UpdateAnimations(0);
    StartActionsOfType(kExecAtBeginningOfScene);
    ApplyPendingScroll();
}

// Each entry makes a new running scene, so its behaviours begin once here.
void TGScene::BeginComponentBehaviours() {
    TObjectVector components;
    m_scene.GetLinks(xn::SceneComponents, 1, components);
    for (const TTesObjRef& component : components) {
        // A component without a script behaviour yields null and is passed over. The others run
        // BeginScene before they join m_behaviours, so the update hooks cannot reach a behaviour
        // that has not begun.
        SceneBehaviour* behaviour = MakeSceneComponentBehaviour(m_scene, component, m_entity);
        if (behaviour == nullptr) continue;
        behaviour->BeginScene();
        m_behaviours.push_back(behaviour);
    }
}

// The scroll area: a rectangle of no extent (or one at -1) stands for the
// whole background.
void TGScene::PrepareScroll() {
    RSceneScroll* scroll = TEntityRegistry::Get().Find<RSceneScroll>(m_entity);
    if (scroll == nullptr) return;
    // Example with a background 1600 wide: x 0 and width 0 give 0 to 1600, as do x -1 and width 1.
    // With x -1 and width 300 the width stays and only x becomes 0. Horizontal and vertical are
    // decided separately.
    TRect area = m_scene.GetRect(xn::SceneScrollableArea);
    if ((area.x == 0 && area.width == 0) || (area.x == -1 && area.width <= 1))
        area.width = scroll->sceneSize.x;
    if ((area.y == 0 && area.height == 0) || (area.y == -1 && area.height <= 1))
        area.height = scroll->sceneSize.y;
    // The -1 is replaced only now, because the width and height tests above still need to see it.
    if (area.x == -1) area.x = 0;
    if (area.y == -1) area.y = 0;
    scroll->scrollableArea = area;
    scroll->edgeScrolling = m_scene.GetBool(xn::SceneScrollOnEdges);
}

// Entering a menu holds up the running actions and the animations of
// everything but menus, and hides the dialog shown; leaving the menu for a
// scene resumes them all.
void TGScene::SwitchMenuState() {
    TSceneChanges* changes = GetSceneChanges();
    TActionStarts* starts = GetActionStarts();
    TRunningInstances* instances = GetRunningInstances();
    // With one of the three services absent nothing is switched at all, so actions are not paused
    // without the animations or the other way round.
    if (changes == nullptr || starts == nullptr || instances == nullptr) return;
    TSceneChanges& scenes = *changes;
    TTesObjRef game = GameOfScene(m_scene);
    const bool cameFromMenu = scenes.LeftSceneWasMenu();
    if (IsMenu()) {
        // Going from one menu to another changes nothing: everything is already held up, and the
        // hidden dialog recorded on the first entry must survive.
        if (cameFromMenu) return;
        starts->PauseActionsForMenu();
        SuspendAnimationsForMenu();
        // The dialog is recorded before it is closed, since the way back finds it only through
        // GameHiddenDialog.
        const TTesObjRef dialog = game.GetLink(xn::GameDialog);
        game.SetLink(xn::GameHiddenDialog, dialog, true);
        if (!dialog.IsEmpty()) instances->CloseDialog();
        // ApplyPendingScroll uses this up at the end of the same Enter, so the menu opens at the
        // scroll position of the last scene, clamped to the menu's own area.
        scenes.pendingScroll = scenes.lastNonMenuScroll;
        return;
    }
    if (cameFromMenu) {
        starts->ResumeActionsFromMenu();
        ResumeAnimationsAfterMenu();
        const TTesObjRef hidden = game.GetLink(xn::GameHiddenDialog);
        if (!hidden.IsEmpty()) {
            instances->OpenDialog(hidden);
            // Cleared after reopening, so that the same dialog is not opened again on a later
            // return.
            game.ClearLink(xn::GameHiddenDialog, true);
        }
    }
    // Menus return above, so this keeps naming the last real scene while a menu is open.
    scenes.lastNonMenuScene = m_scene;
}

// The links are collected into a local list first, so an action that changes the scene's actions
// as it starts does not disturb the loop.
void TGScene::StartActionsOfType(int32_t executionType) {
    TObjectVector actions;
    m_scene.GetLinks(xn::SceneActions, 1, actions);
    for (const TTesObjRef& action : actions) {
        if (action.GetInt(xn::ActionExecutionType) != executionType) continue;
        if (TActionStarts* starts = GetActionStarts()) starts->StartAction(action, true);
    }
}

void TGScene::ApplyPendingScroll() {
    TSceneChanges* changes = GetSceneChanges();
    TRunningInstances* instances = GetRunningInstances();
    RSceneScroll* scroll = TEntityRegistry::Get().Find<RSceneScroll>(m_entity);
    if (changes == nullptr || instances == nullptr || scroll == nullptr) return;
    TSceneChanges& scenes = *changes;
    const wxPoint pending = scenes.pendingScroll;
    // (-1, -1) means that no position was asked for, and the view goes to the scroll character
    // instead.
    if (pending == wxPoint(-1, -1)) {
        instances->ScrollToCharacter(instances->GetScrollCharacter());
        return;
    }
    const TRect& area = scroll->scrollableArea;
    // The low bound wins when the area is smaller than the view: area 0 to 600 with a view of 800
    // gives a high bound of -200, and the result is 0. std::clamp is undefined for such bounds. In
    // the usual case, area 0 to 1600 and view 800, a pending x of 1000 becomes 800.
    const auto clamp = [](int32_t value, int32_t low, int32_t high) {
        return std::max(low, std::min(value, high));
    };
    scroll->x = float(clamp(pending.x, area.x, area.x + area.width - scroll->viewWidth));
    scroll->y = float(clamp(pending.y, area.y, area.y + area.height - scroll->viewHeight));
    // Used once: without the reset the next scene entered would take over this position.
    scenes.pendingScroll = wxPoint(-1, -1);
}

void TGScene::Leave() {
    // Only the sprite is released; the picture object stays, since the root's RSprite still points
    // to it.
    if (m_background) m_background->ReleaseSprite();
    StartActionsOfType(kExecAtEndOfScene);
    DestroyParticleSystem();
    // A behaviour may leave the list in its own call.
    CallEachBehaviour(m_behaviours, [](SceneBehaviour& behaviour) { behaviour.EndScene(); });
}

// The system of the scene's particle container, in front of everything else
// on the scene. Its settings text is game data: a text that is no table of
// plain settings makes no system (the reader logs why).
void TGScene::LoadParticleSystems() {
    // Any former system goes first, so the scene has at most one, and every early return below
    // leaves it with none.
    DestroyParticleSystem();
    const TTesObjRef container = m_scene.GetLink(xn::SceneParticleSystem);
    if (container.IsEmpty()) return;
    const TUtf8String& settings = container.GetString(xn::ParticleContainerSettings);
    lua_State* state = EngineLuaState();
    if (!settings.HasText() || state == nullptr) return;
    std::unique_ptr<ParticleNode> node =
        ParticleSystemFromSettings(state, settings.c_str(), container.GetName().ToWx());
    if (!node) return;
    TEntityRegistry& registry = TEntityRegistry::Get();
    registry.SetCreateContext(m_entity);
    m_particleEntity = registry.Create();
    registry.SetCreateContext(TEntityRegistry::kNoEntity);
    // Until the release at the end, the unique_ptr still owns the node, so this return frees it.
    if (m_particleEntity == TEntityRegistry::kNoEntity) return;
    // Sort values below this that NextSortValue raises move towards it and cannot pass it, which
    // keeps the particles at the front.
    if (EParent* parent = registry.Find<EParent>(m_particleEntity)) parent->key = kFrontmost;
    registry.Emplace(m_particleEntity, ERenderable());
    registry.Emplace(m_particleEntity, EActive());
    registry.Emplace(m_particleEntity, RColor());
    registry.Emplace(m_particleEntity, RTransform());
    // From here on the component holds the node, and the particle system is reached through
    // m_particleEntity alone.
    registry.Emplace(m_particleEntity, RParticles{node.release()});
}

void TGScene::DestroyParticleSystem() {
    // Runs at loading, leaving and destruction, so it is often called when there is no system, and
    // then passes kNoEntity. Resetting the handle keeps a second call from naming an entity that
    // is already gone.
    TEntityRegistry::Get().Destroy(m_particleEntity);
    m_particleEntity = TEntityRegistry::kNoEntity;
}

// Sorts all running characters into three groups: those of this scene are put under its root and
// listed, those of the outgoing scene are left alone, and the rest leave the drawing. Without the
// services the list just stays empty.
void TGScene::UpdateCharacters() {
    m_characters.clear();
    TSceneChanges* changes = GetSceneChanges();
    TRunningInstances* instances = GetRunningInstances();
    if (changes == nullptr || instances == nullptr) return;
    TEntityRegistry& registry = TEntityRegistry::Get();
    THScene* outgoing = changes->GetOutgoingScene();
    for (const std::unique_ptr<THCharacter>& owned : instances->GetCharacters()) {
        TGCharacter& character = *owned;
        const TTesObjRef scene = character.GetScene();
        if (!m_scene.IsEmpty() && scene == m_scene) {
            const uint32_t entity = character.GetEntity();
            // The components are added only where absent, so the method can run again for
            // characters that already stand here.
            if (registry.Find<ERenderable>(entity) == nullptr) registry.Emplace(entity, ERenderable());
            if (registry.Find<ECharacterOnScene>(entity) == nullptr)
                registry.Emplace(entity, ECharacterOnScene());
            if (EParent* parent = registry.Find<EParent>(entity)) {
                parent->parent = int32_t(m_entity);
                parent->depth = 1;
            }
            character.UpdateWalkingSound();
            character.ScheduleRandomAnimation();
            m_characters.push_back(&character);
            continue;
        }
        // The scene being left still has its characters in the drawing, so they are not taken out
        // while it is the outgoing one.
        if (outgoing != nullptr && outgoing != this && scene == outgoing->GetDataObject()) continue;
        RemoveCharacterFromDrawing(character);
    }
}

// Unlike SetCharacterPosition, this calls neither UpdateCharacters nor DropUsedItem itself.
void TGScene::MoveCharacterToScene(TGCharacter& character, const wxPoint& position, int32_t direction,
                                   const TTesObjRef& scene) {
    character.SetScene(scene, FallbackPosition(m_scene, position), direction);
}

void TGScene::SetCharacterToObject(TGCharacter& character, const TTesObjRef& object, int32_t direction) {
    if (object.IsEmpty()) return;
    // The target scene is the parent of the object. If the character is already there, only its
    // data fields are written, and a direction of -1 leaves the present one.
    const TTesObjRef scene = object.GetParent();
    const TTesObjRef former = character.GetScene();
    if (scene == former) {
        TTesObjRef data = character.GetDataObject();
        data.SetPoint(xn::CharacterPosition, object.GetPoint(xn::ObjectPosition), kSetChanged);
        if (direction != -1) data.SetInt(xn::CharacterDirection, direction, kSetChanged);
        return;
    }
    // An object at (300, 200) with an offset of (10, -5) puts the character at (310, 195).
    const wxPoint& position = object.GetPoint(xn::ObjectPosition);
    const wxPoint& offset = object.GetPoint(xn::ObjectOffset);
    // The object's own scene gives the fallback position, not this one.
    SetCharacterPosition(character, scene, wxPoint(position.x + offset.x, position.y + offset.y), direction);
}

// A move to another scene takes the fallback position from the target
// scene's first object: the character is to stand on that scene.
void TGScene::SetCharacterPosition(TGCharacter& character, const TTesObjRef& scene, const wxPoint& position,
                                   int32_t direction) {
    // Read before SetScene changes it, because the test below needs to know whether the character
    // has just left this scene.
    const TTesObjRef former = character.GetScene();
    if (scene.IsEmpty() || scene == former) {
        TTesObjRef data = character.GetDataObject();
        data.SetPoint(xn::CharacterPosition, position, kSetChanged);
        if (direction != -1) data.SetInt(xn::CharacterDirection, direction, kSetChanged);
        return;
    }
    character.SetScene(scene, FallbackPosition(scene, position), direction);
    // The list is rebuilt only if this scene gains or loses the character; a move between two
    // other scenes does not concern it.
    if (scene == m_scene || former == m_scene) UpdateCharacters();
    DropUsedItem(GameOfScene(scene));
}

// Objects gone from the list lose their running objects; new ones come in
// front of all the objects already shown.
void TGScene::SyncObjects() {
    // Works by difference, so objects that stay listed keep their running object, entity and sort
    // value.
    TObjectVector objects;
    m_scene.GetLinks(xn::SceneObjects, 1, objects);
    const auto listed = [&](const TTesObjRef& object) {
        return std::find(objects.begin(), objects.end(), object) != objects.end();
    };
    // The erase comes before the additions, so that m_objects.back() below is an object that is
    // still shown.
    std::erase_if(m_objects, [&](const std::unique_ptr<TObject>& running) { return !listed(*running); });
    TEntityRegistry& registry = TEntityRegistry::Get();
    for (auto object = objects.rbegin(); object != objects.rend(); ++object) {
        if (object->IsEmpty() || FindEntityOfObject(*object) != -1) continue;
        const EParent* last =
            m_objects.empty() ? nullptr : registry.Find<EParent>(m_objects.back()->GetEntity());
        // If no object is left, counting starts at 0, so a new object with sort value -1 lands
        // just above 0. Since each new object is appended, the next one is placed in front of it
        // in turn.
        const float previous = last != nullptr ? last->key : 0.0f;
        registry.SetCreateContext(m_entity);
        m_objects.push_back(std::make_unique<TObject>(*object));
        NextSortValue(m_objects.back()->GetEntity(), previous);
        registry.SetCreateContext(TEntityRegistry::kNoEntity);
    }
}

// Carries a changed field over to the component, picture or sound made from it; fields without a
// case have no effect here.
void TGScene::OnFieldChanged(int32_t fieldId) {
    TEntityRegistry& registry = TEntityRegistry::Get();
    switch (fieldId) {
    case xn::SceneObjects:
        SyncObjects();
        break;
    case xn::SceneBackgroundMusic:
        if (TGameState* state = GetGameState(); state != nullptr && state->GetSound() != nullptr)
            state->GetSound()->PlaySound(m_scene.GetPathWx(xn::SceneBackgroundMusic), TTesObjRef(),
                                         float(m_scene.GetInt(xn::SceneMusicVolume)),
                                         m_scene.GetInt(xn::SceneMusicBalance), true, 0, kMusicFadeMs, 0);
        break;
    case xn::SceneScrollOnEdges:
        if (RSceneScroll* scroll = registry.Find<RSceneScroll>(m_entity))
            scroll->edgeScrolling = m_scene.GetBool(xn::SceneScrollOnEdges);
        break;
    case xn::SceneScrollableArea:
        if (RSceneScroll* scroll = registry.Find<RSceneScroll>(m_entity))
            scroll->scrollableArea = m_scene.GetRect(xn::SceneScrollableArea);
        break;
    case xn::SceneBrightness: {
        // A write of 130 becomes 100 and a factor of 1.0. The corrected value goes back with
        // kSetQuiet, since a write that notified listeners would lead into this case again.
        const int32_t value = std::clamp(m_scene.GetInt(xn::SceneBrightness), 0, 100);
        m_scene.SetInt(xn::SceneBrightness, value, kSetQuiet);
        if (RBrightness* brightness = registry.Find<RBrightness>(m_entity))
            brightness->value = float(value) / 100.0f;
        break;
    }
    case xn::SceneLightMap:
        LoadLightMap();
        break;
    case xn::SceneCurrentWaySystem: {
        TRunningInstances* instances = GetRunningInstances();
        if (instances == nullptr) break;
        const TTesObjRef waySystem = m_scene.GetLink(xn::SceneCurrentWaySystem);
        // Goes through all running characters, not just m_characters, and picks those standing on
        // the scene that contains the way system.
        for (const std::unique_ptr<THCharacter>& character : instances->GetCharacters())
            if (character->GetScene() == waySystem.GetParent()) character->SetWaySystem(waySystem);
        break;
    }
    default:
        break;
    }
}

// The data object holds a pointer to this listener, so it has to be withdrawn before the object is
// gone.
THScene::~THScene() {
    StopListening();
}

void THScene::ListenTo(const TTesObjRef& scene) {
    // Dropping the former object first keeps the listener on one object at a time, and makes an
    // empty scene simply end the listening.
    StopListening();
    if (scene.IsEmpty()) return;
    m_listened = scene;
    m_listened.AddListener(this, false);
}

void THScene::StopListening() {
    // An empty m_listened means that nothing is registered, so the method can be called any number
    // of times.
    if (m_listened.IsEmpty()) return;
    m_listened.RemoveListener(this);
    m_listened = TTesObjRef();
}

// The passed object is not used: OnFieldChanged reads the new value from m_scene, so the object
// listened to should be the one this scene shows.
void THScene::HandleEvent(int32_t fieldId, TTessarlineObject*) {
    OnFieldChanged(fieldId);
}
