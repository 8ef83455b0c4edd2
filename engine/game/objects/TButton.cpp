/*
 * Runs a button as an entity of the registry: the constructor attaches the object and its
 * components, and four hooks lead animation and update events back into its methods. Whether the
 * button is active is kept as the EActive component, not in a member, and SetActive is the switch
 * between the two states. Changes in the data objects arrive through HandleEvent, which refreshes
 * the part concerned or asks the owner for a new layout. The entity number is also the button's
 * name as an animation owner, so every instance it holds, standard or additional, is given back
 * with ReleaseOwner under that number.
 */
#include "game/objects/TButton.h"

#include "data/schema/GameXmlIds.h"
#include "game/entities/EntityComponents.h"
#include "game/entities/EntityEvents.h"
#include "game/entities/ObjectComponents.h"
#include "game/entities/ObjectConditions.h"
#include "game/entities/SceneComponents.h"
#include "game/entities/TEntityRegistry.h"
#include "game/objects/RunningAnimations.h"
#include "game/objects/TCAnimation.h"
#include "game/services/BehaviourCalls.h"
#include "orlin/codegen/ScriptObjects.h"
#include "render/backend/TShader.h"
#include "render/pictures/TPictureIO.h"

#include <algorithm>

namespace {

// The pointer is the one the constructor gave to AttachObject, a TButton*. The cast must name that
// same type: with two base classes, a pointer to the second base could hold a different address.
TButton& ButtonOf(void* button) {
    return *static_cast<TButton*>(button);
}
void ButtonAnimationStopped(void* button, TCAnimation* animation) {
    ButtonOf(button).OnAnimationStopped(animation);
}
void ButtonAnimationStarted(void* button, TCAnimation* animation) {
    ButtonOf(button).OnAnimationStarted(animation);
}
void ButtonFixedUpdate(void* button) {
    ButtonOf(button).FixedStepHook();
}
void ButtonFrameUpdate(void* button, float seconds) {
    ButtonOf(button).UpdateHook(seconds);
}

// Percent to alpha, clamped first: 40 gives 0.4, 150 gives 1.0 and -5 gives 0.
float ButtonOpacity(int32_t percent) {
    return float(std::clamp(percent, 0, 100)) / 100.0f;
}

} // namespace

// The owner may get ButtonChanged while this constructor still runs, from SetInteractionArea,
// UpdateTransform and SetActive, so it must not count on a finished button there. A null owner is
// allowed.
TButton::TButton(const TTesObjRef& button, TButtonOwner* owner)
    : TTesObjRef(button), m_entity(TEntityRegistry::Get().Create()), m_owner(owner),
      m_activePicture(std::make_unique<TPictureIO>()), m_inactivePicture(std::make_unique<TPictureIO>()) {
    TEntityRegistry& registry = TEntityRegistry::Get();
    const uint32_t type = ClassIndex<TButton>();
    // The hooks are registered under the class index, not per entity, so each further button
    // stores the same four pointers again.
    registry.SetComponentPointer<TAnimationStoppedEvent>(type, ButtonAnimationStopped);
    registry.SetComponentPointer<TAnimationStartedEvent>(type, ButtonAnimationStarted);
    registry.SetComponentPointer<TFixedUpdateEvent>(type, ButtonFixedUpdate);
    registry.SetComponentPointer<TFrameUpdateEvent>(type, ButtonFrameUpdate);
    registry.AttachObject(m_entity, type, this);
    registry.Emplace(m_entity, RColor());
    registry.Emplace<TTessarlineObject*>(m_entity, Get());
    registry.Emplace<TButton*>(m_entity, this);
    registry.Emplace(m_entity, RTransform());
    registry.Emplace(m_entity, RAlphaField{xn::ButtonVisibility});
    SetInteractionArea();
    LoadPictures();
    UpdateTransform();
    registry.Emplace(m_entity, RSprite{m_inactivePicture.get()});
    // Comes after LoadPictures because Activate looks at the picture paths. The new entity has no
    // EActive, so a button whose condition fails returns from SetActive at once and simply stays
    // inactive.
    SetActive(IsEnabled());
    if (!IsEmpty()) AddListener(this, false);
    ListenToSprites();
    SubscribeConditionListener(*this, this, xn::ButtonCondition, xn::ButtonValue, m_conditionObjects);
    if (RColor* color = registry.Find<RColor>(m_entity)) color->a = ButtonOpacity(GetInt(xn::ButtonVisibility));
}

// Behaviours go first, while the entity and its components still exist for their OnDestroy. The
// listeners follow, then the entity, and last the hold on the animations.
TButton::~TButton() {
    // A copy: a detach hook may touch the list.
    const std::vector<ButtonBehaviour*> behaviours = std::move(m_behaviours);
    m_behaviours.clear();
    for (ButtonBehaviour* behaviour : behaviours) {
        behaviour->OnDestroy();
        behaviour->Release();
    }
    RemoveListener(this);
    StopListeningToSprites();
    UnsubscribeConditionListener(*this, this, m_conditionObjects, xn::ButtonCondition);
    TEntityRegistry::Get().Destroy(m_entity);
    ReleaseStandardAnimation();
    const std::vector<TCAnimation*> animations = std::move(m_animations);
    m_animations.clear();
    for (TCAnimation* animation : animations)
        animation->ReleaseOwner(m_entity);
}

int32_t TButton::GetType() const {
    return GetInt(xn::ButtonType);
}

bool TButton::IsActive() const {
    return TEntityRegistry::Get().Find<EActive>(m_entity) != nullptr;
}

// Computed from the data on each call and stored nowhere. It can differ from IsActive until
// someone passes the result to SetActive.
bool TButton::IsEnabled() const {
    return EvaluateObjectCondition(*this, xn::ButtonCondition, xn::ButtonConditionNegate, xn::ButtonValue,
                                   xn::ButtonValueInt, xn::ButtonValueOperator);
}

// The standard animation and its component go before either branch, so Activate begins with none
// held. The instances in m_animations are not touched by the switch.
void TButton::SetActive(bool active) {
    if (active == IsActive()) return;
    ReleaseStandardAnimation();
    TEntityRegistry::Get().Remove<RAnimation>(m_entity);
    if (active)
        Activate();
    else
        Deactivate();
    TellOwner();
}

void TButton::TellOwner() {
    if (m_owner != nullptr) m_owner->ButtonChanged();
}

// StartMovie runs first because the test below looks for RMovie. A button with no picture, movie,
// drawing behaviour or animation becomes active without ERenderable.
void TButton::Activate() {
    StartMovie();
    TEntityRegistry& registry = TEntityRegistry::Get();
    if (!m_activePicture->IsPathEmpty() || !m_inactivePicture->IsPathEmpty() ||
        registry.Find<RMovie>(m_entity) != nullptr || registry.Find<RObjBehRender>(m_entity) != nullptr)
        registry.Emplace(m_entity, ERenderable());
    registry.Emplace(m_entity, EActive());
    const TTesObjRef animation = GetLink(xn::ButtonAnimation);
    if (animation.IsEmpty()) return;
    // Plays forward with no start frame (-1). When no instance comes back, RAnimation is removed
    // so that the entity refers to none.
    m_standardAnimation = StartAnimation(animation, m_entity, false, -1, 100.0f);
    if (m_standardAnimation != nullptr)
        registry.Emplace(m_entity, RAnimation{m_standardAnimation});
    else
        registry.Remove<RAnimation>(m_entity);
    registry.Emplace(m_entity, ERenderable());
}

// RSprite stays on the entity, so the look chosen last is still set when the button becomes active
// again.
void TButton::Deactivate() {
    TEntityRegistry& registry = TEntityRegistry::Get();
    registry.Remove<RMovie>(m_entity);
    registry.Remove<ERenderable>(m_entity);
    registry.Remove<EActive>(m_entity);
    m_activePicture->ReleaseSprite();
    m_inactivePicture->ReleaseSprite();
}

// The member is cleared before the release, so a stop reported during ReleaseOwner no longer
// matches it. RAnimation is left to the callers, which remove it, replace it or have destroyed the
// entity.
void TButton::ReleaseStandardAnimation() {
    TCAnimation* animation = m_standardAnimation;
    m_standardAnimation = nullptr;
    if (animation != nullptr) animation->ReleaseOwner(m_entity);
}

void TButton::SetLook(bool active) {
    if (RSprite* sprite = TEntityRegistry::Get().Find<RSprite>(m_entity))
        sprite->picture = active ? m_activePicture.get() : m_inactivePicture.get();
}

// The look is remembered only as the picture pointer in RSprite, hence the comparison of
// addresses.
bool TButton::ShowsActiveLook() const {
    const RSprite* sprite = TEntityRegistry::Get().Find<RSprite>(m_entity);
    return sprite != nullptr && sprite->picture == m_activePicture.get();
}

// The list is moved out before the loop because OnAnimationStopped erases from m_animations, which
// would break an iteration over the member. EActive stays, so an active button can be left without
// its standard animation, the state RestartStandardAnimation looks for.
void TButton::StopAnimations() {
    ReleaseStandardAnimation();
    const std::vector<TCAnimation*> animations = std::move(m_animations);
    m_animations.clear();
    for (TCAnimation* animation : animations)
        animation->ReleaseOwner(m_entity);
    TEntityRegistry& registry = TEntityRegistry::Get();
    registry.Remove<RAnimation>(m_entity);
    registry.Remove<RAnimations>(m_entity);
}

// Acts only on an active button that has an animation link but holds no instance. Going through
// SetActive also releases the pictures, starts the movie again and tells the owner twice; the
// condition is not evaluated.
void TButton::RestartStandardAnimation() {
    if (!IsActive() || GetLink(xn::ButtonAnimation).IsEmpty() || m_standardAnimation != nullptr) return;
    SetActive(false);
    SetActive(true);
}

// Assigns into the existing picture objects, since RSprite holds their addresses.
void TButton::LoadPictures() {
    m_activePicture->Assign(GetLink(xn::ButtonActiveSprite).GetSprite(xn::SpriteSprite));
    m_inactivePicture->Assign(GetLink(xn::ButtonInactiveSprite).GetSprite(xn::SpriteSprite));
}

// The sprites are kept in members because the links may point elsewhere by the time the listeners
// are removed.
void TButton::ListenToSprites() {
    m_activeSprite = GetLink(xn::ButtonActiveSprite);
    m_inactiveSprite = GetLink(xn::ButtonInactiveSprite);
    m_activeSprite.AddListener(this, false);
    m_inactiveSprite.AddListener(this, false);
}

void TButton::StopListeningToSprites() {
    m_activeSprite.RemoveListener(this);
    m_inactiveSprite.RemoveListener(this);
}

void TButton::SetInteractionArea() {
    TPointList polygon;
    GetPoints(xn::ButtonPolygon, polygon);
    SetInteractionPolygons(m_entity, *this, polygon);
    TellOwner();
}

void TButton::UpdateTransform() {
    UpdateEntityTransform(*this, m_entity, xn::ButtonRotation, xn::ButtonRotationCenter, xn::ButtonScaleX,
                          xn::ButtonScaleY, xn::ButtonOffset, xn::ButtonShaderSet, nullptr);
    TellOwner();
}

// Events come from the button, its two sprites and its condition objects alike; only the field id
// decides what happens.
void TButton::HandleEvent(int32_t fieldId, TTessarlineObject*) {
    switch (fieldId) {
    case xn::ConditionValue:
    case xn::ValueInt:
    case xn::ButtonValueOperator:
    case xn::ButtonValueInt:
        // The button does not switch itself: the owner evaluates the conditions of all its
        // buttons.
        if (m_owner != nullptr) m_owner->UpdateLayout(true);
        break;
    case xn::SpriteSprite:
    case xn::ButtonActiveSprite:
    case xn::ButtonInactiveSprite:
        // Must precede ListenToSprites, which overwrites the members naming the old sprites.
        StopListeningToSprites();
        ListenToSprites();
        LoadPictures();
        break;
    case xn::ButtonPolygon:
        SetInteractionArea();
        break;
    case xn::ButtonCondition:
    case xn::ButtonValue:
        SubscribeConditionListener(*this, this, xn::ButtonCondition, xn::ButtonValue, m_conditionObjects);
        break;
    case xn::ButtonRotation:
    case xn::ButtonRotationCenter:
    case xn::ButtonShaderSet:
    case xn::ButtonMatrixId:
    case xn::ButtonScaleX:
    case xn::ButtonScaleY:
    case xn::ButtonOffset:
        UpdateTransform();
        break;
    case xn::ButtonScale:
        // One scale is written to both axes: 50 sets ButtonScaleX and ButtonScaleY to 50. The
        // transform is updated in the cases of those two fields, not here.
        SetFloat(xn::ButtonScaleX, GetFloat(xn::ButtonScale), kSetChanged);
        SetFloat(xn::ButtonScaleY, GetFloat(xn::ButtonScale), kSetChanged);
        break;
    case xn::ButtonVisibility:
        if (RColor* color = TEntityRegistry::Get().Find<RColor>(m_entity))
            color->a = ButtonOpacity(GetInt(xn::ButtonVisibility));
        break;
    default:
        break;
    }
}

// The data object decides the role: an instance of the ButtonAnimation link becomes the standard
// one and displaces a different instance, while others join m_animations once, however often their
// start is reported.
void TButton::OnAnimationStarted(TCAnimation* animation) {
    if (animation == nullptr) return;
    TEntityRegistry& registry = TEntityRegistry::Get();
    if (animation->GetAnimationRef() == GetLink(xn::ButtonAnimation)) {
        if (m_standardAnimation != animation) ReleaseStandardAnimation();
        m_standardAnimation = animation;
        registry.Emplace(m_entity, RAnimation{animation});
    } else if (std::find(m_animations.begin(), m_animations.end(), animation) == m_animations.end()) {
        m_animations.push_back(animation);
        // The component points at the member vector itself, so later changes to the list show
        // through it.
        registry.Emplace(m_entity, RAnimations{&m_animations});
    }
    registry.Emplace(m_entity, ERenderable());
}

// Only forgets the pointer, without ReleaseOwner. With A and B in the list, stopping B leaves A
// and keeps RAnimations; stopping A then empties the list and removes the component.
void TButton::OnAnimationStopped(TCAnimation* animation) {
    TEntityRegistry& registry = TEntityRegistry::Get();
    if (animation == m_standardAnimation) {
        m_standardAnimation = nullptr;
        registry.Remove<RAnimation>(m_entity);
    }
    m_animations.erase(std::remove(m_animations.begin(), m_animations.end(), animation), m_animations.end());
    if (m_animations.empty()) registry.Remove<RAnimations>(m_entity);
}

// There is no check for duplicates: a behaviour added twice is listed twice, and the destructor
// releases it once per entry.
void TButton::AddBehaviour(ButtonBehaviour* behaviour) {
    if (behaviour == nullptr) return;
    m_behaviours.push_back(behaviour);
    TEntityRegistry& registry = TEntityRegistry::Get();
    if (!behaviour->DrawsItself()) return;
    // Set even while the button is inactive, as Activate later reads it to decide on ERenderable.
    if (registry.Find<RObjBehRender>(m_entity) == nullptr) registry.Emplace(m_entity, RObjBehRender());
    // A button without pictures is drawn for its behaviours all the same.
    if (registry.Find<EActive>(m_entity) != nullptr && registry.Find<ERenderable>(m_entity) == nullptr)
        registry.Emplace(m_entity, ERenderable());
}

void TButton::RemoveBehaviour(ButtonBehaviour* behaviour) {
    RemoveEveryBehaviour(m_behaviours, behaviour);
}

// A behaviour's hook may attach or detach behaviours, itself included.
void TButton::UpdateHook(float seconds) {
    CallEachBehaviour(m_behaviours, [seconds](ButtonBehaviour& behaviour) { behaviour.Update(seconds); });
}

void TButton::FixedStepHook() {
    CallEachBehaviour(m_behaviours, [](ButtonBehaviour& behaviour) { behaviour.FixedUpdate(); });
}
