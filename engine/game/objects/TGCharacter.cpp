/*
 * Keeps a character's data object, its entity in the registry and its running animation in step.
 * Field writes reach OnFieldChanged through THCharacter, which listens to the character and its
 * outfit, and become walks, scene moves, fades or new animations; bookkeeping writes are quiet so
 * that they do not return as events. Update drives the per-frame side: timers, animation and
 * walking steps on the current scene only, then action characters and following wherever the
 * character is. m_currentAnimation follows the entity's started and stopped events, and
 * m_actionAreas remembers the areas found at the last check.
 */
#include "game/objects/TGCharacter.h"

#include "data/schema/CommandExecutionValues.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TSCondition.h"
#include "data/store/TTessarline.h"
#include "game/entities/ComponentBehaviours.h"
#include "game/entities/EntityComponents.h"
#include "game/entities/EntityEvents.h"
#include "game/entities/ObjectComponents.h"
#include "game/entities/TEntityRegistry.h"
#include "game/objects/ActionAreaIndex.h"
#include "game/objects/RunningAnimations.h"
#include "game/objects/TCAnimation.h"
#include "game/services/TActionStarts.h"
#include "game/services/TRunningInstances.h"
#include "game/services/TSceneChanges.h"
#include "orlin/codegen/ScriptObjects.h"
#include "render/pictures/TPictureIO.h"

#include <algorithm>

namespace {

// The void pointer is the one AttachComponents gives to AttachObject, a TGCharacter*. The cast
// back must name that same type, since a pointer to another base of the object could hold a
// different address.
TGCharacter& CharacterOf(void* object) {
    return *static_cast<TGCharacter*>(object);
}
void CharacterAnimationStarted(void* object, TCAnimation* animation) {
    CharacterOf(object).OnAnimationStarted(animation);
}
void CharacterAnimationStopped(void* object, TCAnimation* animation) {
    CharacterOf(object).OnAnimationReleased(animation);
}

bool HasArea(const std::vector<const TSceneActionArea*>& areas, const TSceneActionArea* area) {
    return std::find(areas.begin(), areas.end(), area) != areas.end();
}

// The area actions of an entered or left area whose condition and character
// fit start their action when it has the execution type of the change.
void RunAreaActions(const TSceneActionArea& area, const TGCharacter& character, bool entered) {
    TObjectVector actions;
    area.object.GetLinks(xn::ActionAreaActions, 0, actions);
    for (const TTesObjRef& areaAction : actions) {
        const bool condition = TSCondition(areaAction.GetLink(xn::AreaActionCondition)).Evaluate();
        // The negate flag flips the test: a false condition with negate set passes, a false one
        // without it is skipped.
        if (condition == areaAction.GetBool(xn::AreaActionConditionNegate)) continue;
        const TTesObjRef who = areaAction.GetLink(xn::AreaActionCharacter);
        // An area action with no character, or with the any-object link, fits whoever crossed the
        // border.
        if (!who.IsEmpty() && !who.IsAnyObject() && who != character.GetDataObject()) continue;
        const TTesObjRef action = areaAction.GetLink(xn::AreaActionAction);
        if (action.GetInt(xn::ActionExecutionType) ==
            (entered ? kExecActionAreaEntered : kExecActionAreaLeft))
            if (TActionStarts* starts = GetActionStarts()) starts->StartAction(action, false);
    }
}

} // namespace

TGCharacter::TGCharacter(const TTesObjRef& character, const TTesObjRef& scene)
    : TTesObjRef(character), m_entity(TEntityRegistry::Get().Create()) {
    AttachComponents();
    SetInt(xn::CharacterState, kStateStanding, kSetQuiet);
    SetLink(xn::CharacterScene, scene, false);
    SetInt(xn::CharacterAnimState, kAnimNone, kSetQuiet);
}

TGCharacter::~TGCharacter() {
    // The animation is let go while m_entity still exists, because animations know their owners by
    // entity.
    ReleaseCurrentAnimation();
    TEntityRegistry::Get().Destroy(m_entity);
    SetInt(xn::CharacterAnimState, kAnimNone, kSetQuiet);
}

void TGCharacter::AttachComponents() {
    TEntityRegistry& registry = TEntityRegistry::Get();
    const uint32_t type = ClassIndex<TGCharacter>();
    // These two handlers are set for the class index, not for one entity, so each new character
    // sets the same values again. AttachObject below ties the entity to that index and to this
    // object, which the handlers get back as their first argument.
    registry.SetComponentPointer<TAnimationStartedEvent>(type, CharacterAnimationStarted);
    registry.SetComponentPointer<TAnimationStoppedEvent>(type, CharacterAnimationStopped);
    registry.Emplace(m_entity, RTransform());
    registry.Emplace(m_entity, RAlphaField{xn::CharacterVisibility});
    registry.Emplace(m_entity, EInteractable());
    // A click finds a character through the picture of its animation.
    registry.Emplace(m_entity, EInteractWithAnimation());
    registry.Emplace<TGCharacter*>(m_entity, this);
    registry.Emplace<TGWaySystem*>(m_entity, &m_waySystem);
    registry.Emplace(m_entity, EWalkPosition());
    if (GetBool(xn::CharacterActive)) registry.Emplace(m_entity, EActive());
    registry.Emplace(m_entity, RLightmapAffected());
    registry.AttachObject(m_entity, type, this);
    UpdateEntityTransform(*this, m_entity, -1, -1, xn::CharacterScaleX, xn::CharacterScaleY, -1,
                          xn::CharacterShaderSet, nullptr);
    registry.Emplace(m_entity, RColor());
    registry.Emplace<TTessarlineObject*>(m_entity, Get());
}

TTesObjRef TGCharacter::GetScene() const {
    return GetLink(xn::CharacterScene);
}

int32_t TGCharacter::GetDirection() const {
    return GetInt(xn::CharacterDirection);
}

bool TGCharacter::HasSkeletalAnimation() const {
    return m_currentAnimation != nullptr && m_currentAnimation->HasModel();
}

int32_t TGCharacter::GetDrawDirection() const {
    // Only a model in the middle of a turn is drawn at m_modelDirection; picture animations keep
    // to the stored direction even while turning.
    const bool turningModel = m_state == kStateTurning && HasSkeletalAnimation();
    return turningModel ? m_modelDirection : GetDirection();
}

bool TGCharacter::IsOnCurrentScene() const {
    TTessarline* root = GetRoot();
    if (root == nullptr) return false;
    const TTesObjRef scene = GetScene();
    // A character without a scene counts as off scene, even when the game has no current scene
    // either.
    return !scene.IsEmpty() && scene == root->GetGameObject().GetLink(xn::GameCurrentScene);
}

void TGCharacter::SetPosition(const wxPoint& position) {
    // The whole position, the float walking coordinates, the entity's components and the stored
    // field have to agree, so a jump goes through here instead of setting m_position alone.
    m_position = position;
    m_walkX = float(position.x);
    m_walkY = float(position.y);
    TEntityRegistry& registry = TEntityRegistry::Get();
    if (EWalkPosition* walk = registry.Find<EWalkPosition>(m_entity))
        *walk = EWalkPosition{position.x, position.y};
    if (EParent* parent = registry.Find<EParent>(m_entity)) parent->key = float(position.y);
    // Quiet, because the CharacterPosition case of OnFieldChanged calls this method and a
    // notifying write would set it off again.
    SetPoint(xn::CharacterPosition, position, kSetQuiet);
}

void TGCharacter::StorePosition() {
    SetPoint(xn::CharacterPosition, m_position, kSetQuiet);
}

void TGCharacter::SetState(int32_t state) {
    m_state = state;
    SetInt(xn::CharacterState, state, kSetQuiet);
}

void TGCharacter::SetDirectionQuietly(int32_t direction) {
    SetInt(xn::CharacterDirection, direction, kSetQuiet);
}

void TGCharacter::LoadAppearance() {
    SetOutfit(GetLink(xn::CharacterCurrentOutfit));
    SetCommentSet(GetLink(xn::CharacterCurrentCommentSet));
    m_walkingSound = GetPathWx(xn::CharacterWalkingSound);
    ScheduleRandomAnimation();
    m_stepTimer = 0;
}

void TGCharacter::SetScene(const TTesObjRef& scene, const wxPoint& position, int32_t direction) {
    SetLink(xn::CharacterScene, scene, false);
    SetPosition(position);
    // A direction of -1 keeps the one the character already has.
    if (direction != -1) {
        m_chosenIndex = ChooseAnimationIndex(direction, 0);
        SetDirectionQuietly(direction);
    }
    StopWalking();
    SetInt(xn::CharacterState, m_state, kSetQuiet);
    ReleaseCurrentAnimation();
    m_hasBorders = m_waySystem.Load(scene.GetLink(xn::SceneCurrentWaySystem));
    if (m_state != 0 && m_state != kStateStanding) StopWalking();
    // With the old areas forgotten, none of them counts as left, and the active areas around the
    // new position all count as entered in the call below.
    m_actionAreas.clear();
    UpdateActionAreas();
    UpdateAnimation();
}

void TGCharacter::Update(int32_t frameTime) {
    UpdateWalkingSound();
    // The timers advance only here. Off the current scene RunPerFrameChecks can still find a
    // follower in reach, but the follow timer no longer grows towards the next new destination.
    if (IsOnCurrentScene()) {
        m_followTimer += frameTime;
        m_stepTimer += frameTime;
        m_randomTimer += frameTime;
        m_modelTurnTimer += frameTime;
        if (m_walkingSoundPlaying) UpdateWalkingSoundBalance();
        UpdateRandomAnimation();
        UpdateAnimation();
        UpdateWalking();
    } else {
        LeaveAnimationsOffScene();
    }
    RunPerFrameChecks();
}

// Off the shown scene nothing shows the character, unless a change of scene
// is carrying it to the scene it stands on.
void TGCharacter::LeaveAnimationsOffScene() {
    TEntityRegistry& registry = TEntityRegistry::Get();
    if (const RSnoop* snoop = registry.Find<RSnoop>(m_entity);
        snoop != nullptr && snoop->animation != nullptr)
        registry.Remove<RSnoop>(m_entity);
    if (m_currentAnimation == nullptr) return;
    if (const TSceneChanges* changes = GetSceneChanges()) {
        const TSceneChanges& scenes = *changes;
        if (scenes.IsChangeInProgress() && !scenes.GetQueue().empty() &&
            scenes.GetQueue().front().scene == GetScene())
            return;
    }
    TCAnimation* animation = m_currentAnimation;
    // The pointer is cleared before the release. Should ReleaseOwner report back through
    // OnAnimationReleased, that finds no current animation and leaves the random timer and the
    // animation state alone.
    m_currentAnimation = nullptr;
    animation->ReleaseOwner(m_entity);
    registry.Remove<RAnimation>(m_entity);
}

void TGCharacter::Restore() {
    const TTesObjRef outfit = GetLink(xn::CharacterCurrentOutfit);
    // An unchanged outfit needs no SetOutfit: its animation index is chosen again for the restored
    // direction and its animations go back onto the entity.
    if (outfit == m_outfit) {
        m_chosenIndex = ChooseAnimationIndex(GetDirection(), 0);
        AttachAnimationsToEntity(m_entity);
    } else {
        SetOutfit(outfit);
    }
    SetCommentSet(GetLink(xn::CharacterCurrentCommentSet));
    SetActiveComponent(GetBool(xn::CharacterActive));
    const wxPoint position = GetPoint(xn::CharacterPosition);
    SetPosition(position);
    m_hasBorders = m_waySystem.Load(GetScene().GetLink(xn::SceneCurrentWaySystem));
    m_state = GetInt(xn::CharacterState);
    // A walk is begun anew from the restored position to the stored destination, so the position
    // and the way system have to be in place before this line.
    if (m_state == kStateWalking) WalkTo(GetPoint(xn::CharacterDestination), false, false, false);
    // A random animation is not resumed. The state falls back to standing, and
    // ScheduleRandomAnimation at the end plans the next one.
    if (GetInt(xn::CharacterAnimState) == kAnimRandom)
        SetInt(xn::CharacterAnimState, kAnimStanding, kSetChanged);
    // The alpha is first put at the stored visibility, 40 giving 0.4, before the fade towards the
    // target visibility is started again.
    if (RColor* color = TEntityRegistry::Get().Find<RColor>(m_entity))
        color->a = float(GetInt(xn::CharacterVisibility)) / 100.0f;
    FadeEntityAlpha(m_entity, GetInt(xn::CharacterDestVisibility), GetInt(xn::CharacterTimeToDestVisibility));
    m_actionAreas.clear();
    UpdateActionAreas();
    ScheduleRandomAnimation();
}

int32_t TGCharacter::GiveItem(const TTesObjRef& receiver, const TTesObjRef& item) {
    if (receiver.IsEmpty() || item.IsEmpty()) return 0;
    TObjectVector mine, theirs;
    GetLinks(xn::CharacterItems, 0, mine);
    // Every entry equal to the item goes, and a giver who did not have it is no failure: the
    // receiver still gets it and the result is 1.
    std::erase_if(mine, [&](const TTesObjRef& entry) { return entry == item; });
    SetLinks(xn::CharacterItems, mine, true);
    // Read only after the giver's list is written. If giver and receiver are the same character,
    // the item then moves to the end of the list; read earlier, it would be found here, not added,
    // and lost.
    receiver.GetLinks(xn::CharacterItems, 0, theirs);
    if (std::find(theirs.begin(), theirs.end(), item) == theirs.end()) {
        theirs.push_back(item);
        TTesObjRef(receiver).SetLinks(xn::CharacterItems, theirs, true);
    }
    return 1;
}

void TGCharacter::GiveAllItems(const TTesObjRef& receiver) {
    if (receiver.IsEmpty()) return;
    TObjectVector mine, theirs;
    GetLinks(xn::CharacterItems, 0, mine);
    receiver.GetLinks(xn::CharacterItems, 0, theirs);
    // Items the receiver already has are not added twice: giving A and B to someone holding B and
    // C leaves B, C, A.
    for (const TTesObjRef& item : mine)
        if (std::find(theirs.begin(), theirs.end(), item) == theirs.end()) theirs.push_back(item);
    TTesObjRef(receiver).SetLinks(xn::CharacterItems, theirs, true);
    SetLinks(xn::CharacterItems, TObjectVector(), true);
}

void TGCharacter::SetActive(bool active) {
    TEntityRegistry& registry = TEntityRegistry::Get();
    const bool isActive = registry.Find<EActive>(m_entity) != nullptr;
    // Only the step from active to inactive releases the animation, with EActive on the entity
    // telling the former state. The component must therefore be changed last.
    if (m_currentAnimation != nullptr && isActive && !active) {
        TCAnimation* animation = m_currentAnimation;
        m_currentAnimation = nullptr;
        animation->ReleaseOwner(m_entity);
        registry.Remove<RAnimation>(m_entity);
    }
    SetActiveComponent(active);
}

void TGCharacter::SetActiveComponent(bool active) {
    TEntityRegistry& registry = TEntityRegistry::Get();
    const bool isActive = registry.Find<EActive>(m_entity) != nullptr;
    if (active && !isActive) registry.Emplace(m_entity, EActive());
    if (!active && isActive) registry.Remove<EActive>(m_entity);
}

void TGCharacter::ReleaseAllAnimations() {
    ReleaseCurrentAnimation();
    TEntityRegistry& registry = TEntityRegistry::Get();
    registry.Remove<RAnimation>(m_entity);
    registry.Remove<RAnimations>(m_entity);
}

TRect TGCharacter::GetAnimationSize() {
    // The result is relative to the character: a corner at x 300 with the character at 340 gives
    // -40. A picture 201 wide at size 50 comes out 100 wide, cut to whole pixels, while model
    // bounds are used without scaling here.
    if (m_currentAnimation == nullptr || m_currentAnimation->GetPicture() == nullptr) return TRect();
    if (m_currentAnimation->HasModel()) {
        const TRect bounds = m_currentAnimation->GetModelBounds();
        return TRect(bounds.x - m_position.x, bounds.y - m_position.y, bounds.width, bounds.height);
    }
    const TPictureIO& picture = *m_currentAnimation->GetPicture();
    const wxPoint corner = m_currentAnimation->GetFramePosition();
    const float scale = GetFloat(xn::CharacterSize) / 100.0f;
    return TRect(corner.x - m_position.x, corner.y - m_position.y, int32_t(float(picture.GetWidth()) * scale),
                 int32_t(float(picture.GetHeight()) * scale));
}

void TGCharacter::UpdateAnimationPlacementOnScene() {
    if (m_currentAnimation == nullptr || !IsOnCurrentScene()) return;
    // A missing frame rules out picture animations only; one with a Spine skeleton or a model is
    // placed without it.
    if (!m_currentAnimation->HasValidFrame() && !m_currentAnimation->HasSpine() &&
        !m_currentAnimation->HasModel())
        return;
    m_currentAnimation->SetPositionAndSize(m_position, GetFloat(xn::CharacterSize));
}

void TGCharacter::UpdateActionAreas() {
    const TSceneActionAreas* areas = GetSceneActionAreas(GetScene());
    if (areas == nullptr) return;
    // These are bare pointers into the scene's list, which owns the areas through unique_ptr. What
    // is kept of them in m_actionAreas has to be cleared when the character changes scene.
    std::vector<const TSceneActionArea*> current;
    for (const std::unique_ptr<TSceneActionArea>& area : *areas)
        if (area->IsActiveFor(*this) && area->Contains(m_position)) current.push_back(area.get());
    // The new list is in place before an action starts, so an action that leads back here compares
    // with the present areas and does not run the same change twice. Actions for left areas come
    // before those for entered ones.
    const std::vector<const TSceneActionArea*> stored = m_actionAreas;
    m_actionAreas = current;
    for (const TSceneActionArea* area : stored)
        if (!HasArea(current, area)) RunAreaActions(*area, *this, false);
    for (const TSceneActionArea* area : current)
        if (!HasArea(stored, area)) RunAreaActions(*area, *this, true);
}

// Action characters and followers, after the walking step.
void TGCharacter::RunPerFrameChecks() {
    const TTesObjRef actionCharacter = GetLink(xn::CharacterActionCharacter);
    // A destination position of (-1, -1) means that coming within reach of the other character is
    // enough; with a real position this check is skipped.
    if (!actionCharacter.IsEmpty() &&
        actionCharacter.GetPoint(xn::CharacterActionDestPosition) == wxPoint(-1, -1)) {
        TRunningInstances* instances = GetRunningInstances();
        TGCharacter* other = instances != nullptr ? instances->FindCharacterOrNull(actionCharacter) : nullptr;
        if (other != nullptr && other->IsInReachOf(*this, false)) {
            RunDestinationCommand(actionCharacter, other->GetEntity());
            // A turn under way is not cut short by the command.
            if (m_state != kStateTurning) StopWalking();
        }
    }
    FollowCheck();
}

void TGCharacter::FollowCheck() {
    const TTesObjRef followed = GetLink(xn::CharacterFollowCharacter);
    // Following works within one scene. While the two are apart the follower does nothing here and
    // keeps its timer.
    if (followed.IsEmpty() || followed.GetLink(xn::CharacterScene) != GetScene()) return;
    if (IsInReachOf(followed, true)) {
        StopWalking();
        const TTesObjRef action = GetLink(xn::CharacterFollowAction);
        if (TActionStarts* starts = GetActionStarts(); starts != nullptr && !action.IsEmpty())
            starts->StartAction(action, false);
        m_followTimer = 0;
        return;
    }
    // The followed character's position is taken over only once the timer has reached 1000, not on
    // each frame, because a new destination begins a new walk. No WalkTo is called here: the write
    // sets off the CharacterDestination case of OnFieldChanged.
    if (m_followTimer < 1000) return;
    SetPoint(xn::CharacterDestination, followed.GetPoint(xn::CharacterPosition), kSetChanged);
    m_followTimer = 0;
}

void TGCharacter::OnAnimationStarted(TCAnimation* animation) {
    if (animation == nullptr) return;
    // A restart of the animation already held must not release it. A different one is let go
    // before its pointer is overwritten.
    if (m_currentAnimation != nullptr && m_currentAnimation != animation) ReleaseCurrentAnimation();
    m_currentAnimation = animation;
    TEntityRegistry& registry = TEntityRegistry::Get();
    registry.Emplace(m_entity, RAnimation{animation});
    if (registry.Find<ERenderable>(m_entity) == nullptr) registry.Emplace(m_entity, ERenderable());
}

void TGCharacter::OnAnimationReleased(TCAnimation* animation) {
    if (ReleaseSnoopAnimation(m_entity, animation)) return;
    TEntityRegistry& registry = TEntityRegistry::Get();
    if (animation == m_currentAnimation) {
        // Dropped without ReleaseOwner, since NotifyOwnersStopped empties the animation's owner
        // list before it sends the event. The random timer starts again from 0.
        m_currentAnimation = nullptr;
        m_randomTimer = 0;
        SetInt(xn::CharacterAnimState, kAnimNone, kSetQuiet);
    }
    registry.Remove<RAnimation>(m_entity);
}

namespace {
TCharacterItemsReceiver& ItemsReceiver() {
    // A static inside the function is ready at the first call, whatever the order in which other
    // statics are set up. There is one receiver for all characters: a later one replaces it, and
    // null means nobody is told.
    static TCharacterItemsReceiver receiver = nullptr;
    return receiver;
}
} // namespace

void SetCharacterItemsReceiver(TCharacterItemsReceiver receiver) {
    ItemsReceiver() = receiver;
}

// The fields already hold their new values here. The former object matters only to a scene change,
// which has to put the old link back.
void TGCharacter::OnFieldChanged(int32_t fieldId, TTessarlineObject* former) {
    TEntityRegistry& registry = TEntityRegistry::Get();
    switch (fieldId) {
    case xn::CharacterWalkingSound:
        SetWalkingSound(GetPathWx(xn::CharacterWalkingSound));
        break;
    case xn::CharacterItems:
        if (ItemsReceiver() != nullptr) ItemsReceiver()(*this);
        break;
    // This field is the outfit's and arrives because THCharacter listens to that object too. The
    // new speed empties the walk animations' step lists; lists already empty are passed over.
    case xn::OutfitCharacterSpeed:
        for (const TTesObjRef& walk : m_walkAnimations)
            if (walk.GetListCount(xn::AnimationWalkSteps) > 0)
                TTesObjRef(walk).SetFloats(xn::AnimationWalkSteps, TFloatList(), kSetQuiet);
        break;
    case xn::CharacterCurrentOutfit:
        SetOutfit(GetLink(xn::CharacterCurrentOutfit));
        break;
    case xn::CharacterCurrentCommentSet:
        SetCommentSet(GetLink(xn::CharacterCurrentCommentSet));
        break;
    case xn::CharacterActive:
        SetActive(GetBool(xn::CharacterActive));
        break;
    case xn::CharacterScene:
        HandleCharacterScene(TTesObjRef(former));
        break;
    case xn::CharacterFollowCharacter:
        HandleFollowCharacter();
        break;
    case xn::CharacterState:
        if (GetInt(xn::CharacterState) == kStateStanding) StopWalking();
        break;
    case xn::CharacterPosition:
        // Set first, because the area check at the end goes by m_position.
        SetPosition(GetPoint(xn::CharacterPosition));
        StopWalking();
        if (TRunningInstances* instances = GetRunningInstances())
            instances->ScrollToCharacter(instances->FindCharacterOrNull(*this));
        UpdateActionAreas();
        break;
    case xn::CharacterDestination:
        SnapToWalkableArea();
        WalkTo(GetPoint(xn::CharacterDestination), false, false, false);
        break;
    case xn::CharacterDestinationObject: {
        const TTesObjRef object = GetLink(xn::CharacterDestinationObject);
        if (object.IsEmpty()) break;
        SnapToWalkableArea();
        const wxPoint& position = object.GetPoint(xn::ObjectPosition);
        const wxPoint& offset = object.GetPoint(xn::ObjectOffset);
        const wxPoint destination(position.x + offset.x, position.y + offset.y);
        // An object at (100, 200) with offset (20, -5) gives (120, 195). The write is quiet
        // because the CharacterDestination case would otherwise begin a walk of its own beside the
        // one below.
        SetPoint(xn::CharacterDestination, destination, kSetQuiet);
        WalkTo(destination, true, false, false);
        break;
    }
    case xn::CharacterActiveCommand:
        if (TTessarline* root = GetRoot())
            root->GetGameObject().SetLink(xn::GameActiveCommand, GetLink(xn::CharacterActiveCommand), true);
        break;
    case xn::CharacterVisibility:
        FadeEntityAlpha(m_entity, GetInt(xn::CharacterVisibility), 0);
        break;
    case xn::CharacterDestVisibility:
        FadeEntityAlpha(m_entity, GetInt(xn::CharacterDestVisibility),
                        GetInt(xn::CharacterTimeToDestVisibility));
        break;
    case xn::CharacterDirection:
        OnDirectionChanged(GetInt(xn::CharacterDirection));
        break;
    case xn::CharacterTint:
        // Red sits in the lowest byte: 0x0080FF gives red 1.0, green about 0.5 and blue 0. Alpha
        // is left out, as the visibility fields govern it.
        if (RColor* color = registry.Find<RColor>(m_entity)) {
            const uint32_t tint = static_cast<uint32_t>(GetInt(xn::CharacterTint));
            color->r = float(tint & 0xFF) / 255.0f;
            color->g = float(tint >> 8 & 0xFF) / 255.0f;
            color->b = float(tint >> 16 & 0xFF) / 255.0f;
        }
        break;
    case xn::CharacterShaderSet:
    case xn::CharacterScaleX:
    case xn::CharacterScaleY:
        UpdateEntityTransform(*this, m_entity, -1, -1, xn::CharacterScaleX, xn::CharacterScaleY, -1,
                              xn::CharacterShaderSet, nullptr);
        break;
    default:
        break;
    }
}

// The write is undone at once without notification (a write-back that
// notified would come straight back here); the move itself puts the new
// scene in place.
void TGCharacter::HandleCharacterScene(const TTesObjRef& formerScene) {
    // Read before the link goes back to the former scene; after that only this local still names
    // the new one.
    const TTesObjRef scene = GetScene();
    SetLink(xn::CharacterScene, formerScene, false);
    wxPoint target = m_position;
    TObjectVector objects;
    scene.GetLinks(xn::SceneObjects, 1, objects);
    // The first object of the new scene marks the arrival point. A scene without objects leaves
    // the character at its present coordinates.
    if (!objects.empty()) target = objects.front().GetPoint(xn::ObjectPosition);
    const int32_t direction = GetInt(xn::CharacterDirection);
    TSceneChanges* changes = GetSceneChanges();
    TTessarline* root = GetRoot();
    const bool current = root != nullptr && root->GetGameObject().GetLink(xn::GameCurrentCharacter) == *this;
    // The current character's move is requested as a scene change. Other characters move alone,
    // and SetScene does it directly when there is no scene change service or MoveCharacterToScene
    // returns false.
    if (changes != nullptr && current) {
        changes->RequestSceneChangeToPosition(*this, scene, true, target, direction);
        return;
    }
    if (changes != nullptr && changes->MoveCharacterToScene(*this, target, direction, scene)) return;
    SetScene(scene, target, direction);
}

void TGCharacter::HandleFollowCharacter() {
    const TTesObjRef followed = GetLink(xn::CharacterFollowCharacter);
    if (followed.IsEmpty()) {
        StopWalking();
        return;
    }
    // Following replaces the approach to an action character. With that link left in place,
    // RunPerFrameChecks could still run its command on coming within reach.
    ClearLink(xn::CharacterActionCharacter, false);
    if (followed.GetLink(xn::CharacterScene) == GetScene())
        SetPoint(xn::CharacterDestination, followed.GetPoint(xn::CharacterPosition), kSetChanged);
    m_followTimer = 0;
}

THCharacter::THCharacter(const TTesObjRef& character, const TTesObjRef& scene)
    : TGCharacter(character, scene) {
    if (IsEmpty()) return;
    // Listening begins after the base constructor has written its starting values, so those do not
    // arrive as events.
    AddListener(this, false);
    // Kept apart from the link: when an outfit change is reported, the field already names the new
    // outfit, and the old one could not be found to stop listening to it.
    m_listenedOutfit = GetLink(xn::CharacterCurrentOutfit);
    m_listenedOutfit.AddListener(this, false);
}

THCharacter::~THCharacter() {
    // Both listeners go before the base destructor releases the animation and writes its state,
    // when this class can no longer take an event.
    RemoveListener(this);
    m_listenedOutfit.RemoveListener(this);
}

void THCharacter::HandleEvent(int32_t fieldId, TTessarlineObject* object) {
    if (fieldId == xn::CharacterCurrentOutfit) {
        m_listenedOutfit.RemoveListener(this);
        m_listenedOutfit = GetLink(xn::CharacterCurrentOutfit);
        m_listenedOutfit.AddListener(this, false);
    }
    OnFieldChanged(fieldId, object);
}

int32_t OppositeDirection(int32_t direction) {
    // A direction from 0 to 359 stays in that range: 90 gives 270, 270 gives 90 and 180 gives 0.
    return direction >= 180 ? direction - 180 : direction + 180;
}

void TGCharacter::LoadComponents() {
    TObjectVector components;
    GetLinks(xn::CharacterComponents, 0, components);
    for (const TTesObjRef& component : components) {
        CharacterBehaviour* behaviour = MakeCharacterComponentBehaviour(*this, component, m_entity);
        // A component for which no behaviour is made is passed over. The list only grows here, so
        // a second call would wake and add behaviours for the same components again.
        if (behaviour == nullptr) continue;
        behaviour->Awake();
        m_behaviours.push_back(behaviour);
    }
}
