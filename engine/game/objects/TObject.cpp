/*
 * Mirrors a scene object's data fields into the components of one registry entity and passes the
 * registry's events on to the object's behaviours. The constructor builds the components from the
 * current fields, settles whether the object is active, starts listening and then attaches the
 * component list. From then on HandleEvent maps each field it knows to the one update that
 * refreshes the matching component or physics body. Activation decides what is drawn and which
 * animation runs; the animation callbacks keep m_currentAnimation and m_extraAnimations level with
 * the RAnimation and RAnimations components.
 */
#include "game/objects/TObject.h"

#include "data/schema/GameXmlIds.h"
#include "game/entities/EPhysicsSystem.h"
#include "game/entities/EntityComponents.h"
#include "game/entities/EntityEvents.h"
#include "game/entities/ObjectComponents.h"
#include "game/entities/ObjectConditions.h"
#include "game/entities/SceneComponents.h"
#include "game/entities/TEntityRegistry.h"
#include "game/objects/ObjectFixtures.h"
#include "game/objects/ObjectUpdateTrace.h"
#include "game/objects/RunningAnimations.h"
#include "game/objects/TCAnimation.h"
#include "game/services/BehaviourCalls.h"
#include "orlin/codegen/ScriptObjects.h"
#include "render/backend/TShader.h"
#include "render/pictures/TPictureIO.h"

#include <algorithm>

namespace {

// The registry callbacks below get an untyped pointer; it has to be a TObject, attached under
// TObject's class index, or the cast is invalid.
TObject& Of(void* object) {
    return *static_cast<TObject*>(object);
}

void AnimationStopped(void* object, TCAnimation* animation) {
    Of(object).OnAnimationStopped(animation);
}
void AnimationStarted(void* object, TCAnimation* animation) {
    Of(object).OnAnimationStarted(animation);
}
void FixedUpdate(void* object) {
    Of(object).DispatchFixedUpdate();
}
void FrameUpdate(void* object, float seconds) {
    Of(object).DispatchUpdate(seconds);
}
void ContactBegin(void* object, b2Contact* contact) {
    Of(object).DispatchContact(contact);
}
void ContactEnd(void* object, b2Contact* contact) {
    Of(object).DispatchContactEnd(contact);
}

// Adds the component only where the entity has none. An existing one keeps its values and the
// record passed in is dropped, so this is no way to update a component.
template <class T> void Ensure(uint32_t entity, T record = T()) {
    TEntityRegistry& registry = TEntityRegistry::Get();
    if (registry.Find<T>(entity) == nullptr) registry.Emplace(entity, record);
}

// Entries match when they refer to the same store object, compared by reference and not by
// content.
bool Contains(const TObjectVector& objects, const TTesObjRef& object) {
    return std::any_of(objects.begin(), objects.end(),
                       [&](const TTesObjRef& entry) { return entry.GetRef() == object.GetRef(); });
}

} // namespace

// The order matters here. The colour component exists before the fades that work on it, and the
// listeners are added before AttachComponents, because a transform component writes fields of this
// object and relies on HandleEvent to carry them into the entity.
TObject::TObject(const TTesObjRef& object)
    : TTesObjRef(object), m_entity(TEntityRegistry::Get().Create()), m_picture(std::make_unique<TPictureIO>()) {
    RegisterHandlers();
    TEntityRegistry& registry = TEntityRegistry::Get();
    registry.AttachObject(m_entity, ClassIndex<TObject>(), this);
    registry.Emplace<TObject*>(m_entity, this);
    registry.Emplace<TTessarlineObject*>(m_entity, Get());
    BuildPicture();
    registry.Emplace(m_entity, RTransform());
    registry.Emplace(m_entity, RAlphaField{xn::ObjectVisibility});
    registry.Emplace(m_entity, RColor());
    // The fade with a time of 0 sets the starting level, and the second one runs from there. With
    // visibility 100, destination 0 and time 500, the object starts opaque and fades out over 500.
    FadeEntityAlpha(m_entity, GetInt(xn::ObjectVisibility), 0);
    FadeEntityAlpha(m_entity, GetInt(xn::ObjectDestVisibility), GetInt(xn::ObjectTimeToDestVisibility));
    TPointList polygon;
    GetPoints(xn::ObjectPolygon, polygon);
    SetInteractionPolygons(m_entity, *this, polygon);
    UpdateWalkPosition();
    // The sort key is written only when the entity already has an EParent; none is added here.
    if (EParent* parent = registry.Find<EParent>(m_entity)) parent->key = float(GetInt(xn::ObjectCenter));
    SetScrollFactors();
    UpdateEntityTransform(*this, m_entity, xn::ObjectRotation, xn::ObjectRotationCenter, xn::ObjectScaleX,
                          xn::ObjectScaleY, xn::ObjectOffset, xn::ObjectShaderSet, m_shader.get());
    // Activity is settled before the components are attached, so a movie component has to start
    // its own movie when it finds the object active.
    SetActive(IsConditionMet());
    if (!IsEmpty()) {
        AddListener(this, false);
        // The sprite is a data object of its own, so a change of its picture is heard only by
        // listening to it as well.
        m_spriteObject.AddListener(this, false);
    }
    SubscribeConditionListener(*this, this, xn::ObjectCondition, xn::ObjectValue, m_watchedObjects);
    registry.Emplace(m_entity, ESnoopField{xn::ObjectSnoopAnimation, xn::ObjectSnoopAnimationPos});
    SetLightmapAffected(GetBool(xn::ObjectLightmapAffected));
    AttachComponents();
}

// Behaviours get OnDestroy while the entity still exists, and then lose the reference the list
// held. The listeners go before the entity, so a field change cannot reach HandleEvent for a
// destroyed one. The picture and the animation list, to which components hold bare pointers, are
// members and outlive the Destroy call.
TObject::~TObject() {
    m_shader.reset();
    for (ObjectBehaviour* behaviour : m_behaviours) {
        behaviour->OnDestroy();
        behaviour->Release();
    }
    m_behaviours.clear();
    UnsubscribeConditionListener(*this, this, m_watchedObjects, xn::ObjectCondition);
    RemoveListener(this);
    m_spriteObject.RemoveListener(this);
    TEntityRegistry::Get().Destroy(m_entity);
    ReleaseCurrentAnimation();
    ReleaseExtraAnimations();
}

// Handlers belong to the class index and not to one entity, so each construction stores the same
// six pointers again.
void TObject::RegisterHandlers() {
    TEntityRegistry& registry = TEntityRegistry::Get();
    const uint32_t type = ClassIndex<TObject>();
    registry.SetComponentPointer<TAnimationStoppedEvent>(type, AnimationStopped);
    registry.SetComponentPointer<TAnimationStartedEvent>(type, AnimationStarted);
    registry.SetComponentPointer<TFixedUpdateEvent>(type, FixedUpdate);
    registry.SetComponentPointer<TFrameUpdateEvent>(type, FrameUpdate);
    registry.SetComponentPointer<TContactBeginEvent>(type, ContactBegin);
    registry.SetComponentPointer<TContactEndEvent>(type, ContactEnd);
}

void TObject::BuildPicture() {
    m_spriteObject = GetLink(xn::ObjectSprite);
    m_picture->Assign(m_spriteObject.GetSprite(xn::SpriteSprite));
    TEntityRegistry::Get().Emplace(m_entity, RSprite{m_picture.get()});
}

void TObject::PictureChanged() {
    // The listener has to leave the old sprite before the link is read again; afterwards the old
    // object could no longer be reached from here.
    m_spriteObject.RemoveListener(this);
    m_spriteObject = GetLink(xn::ObjectSprite);
    m_spriteObject.AddListener(this, false);
    m_picture->Assign(m_spriteObject.GetSprite(xn::SpriteSprite));
    if (IsActive() && !m_picture->IsPathEmpty()) Ensure<ERenderable>(m_entity);
}

// The walk-to point is the object's position plus its offset: position (100, 200) with offset (5,
// -10) gives (105, 190). Both fields' events therefore lead here, the offset's by way of
// UpdateTransform.
void TObject::UpdateWalkPosition() {
    const wxPoint& position = GetPoint(xn::ObjectPosition);
    const wxPoint& offset = GetPoint(xn::ObjectOffset);
    const EWalkPosition walk{position.x + offset.x, position.y + offset.y};
    TEntityRegistry& registry = TEntityRegistry::Get();
    if (EWalkPosition* existing = registry.Find<EWalkPosition>(m_entity))
        *existing = walk;
    else
        registry.Emplace(m_entity, walk);
}

void TObject::UpdateTransform() {
    UpdateEntityTransform(*this, m_entity, xn::ObjectRotation, xn::ObjectRotationCenter, xn::ObjectScaleX,
                          xn::ObjectScaleY, xn::ObjectOffset, xn::ObjectShaderSet, m_shader.get());
    UpdateWalkPosition();
}

void TObject::SetScrollFactors() {
    TEntityRegistry& registry = TEntityRegistry::Get();
    const int32_t x = GetInt(xn::ObjectScrollFactorX), y = GetInt(xn::ObjectScrollFactorY);
    // No component stands for the plain case of 100 percent on both axes. Factors of 50 and 100
    // are stored as 0.5 and 1.0, and setting both back to 100 removes the component again.
    if (x == 100 && y == 100) {
        registry.Remove<RScrollFactor>(m_entity);
        return;
    }
    const RScrollFactor factor{float(x) / 100.0f, float(y) / 100.0f};
    if (RScrollFactor* existing = registry.Find<RScrollFactor>(m_entity))
        *existing = factor;
    else
        registry.Emplace(m_entity, factor);
}

bool TObject::IsConditionMet() const {
    return EvaluateObjectCondition(*this, xn::ObjectCondition, xn::ObjectConditionNegate, xn::ObjectValue,
                                   xn::ObjectValueInt, xn::ObjectValueOperator);
}

bool TObject::IsActive() const {
    return TEntityRegistry::Get().Find<EActive>(m_entity) != nullptr;
}

void TObject::SetActive(bool active) {
    if (active == IsActive()) return;
    if (active)
        Activate();
    else
        Deactivate();
}

void TObject::Activate() {
    TEntityRegistry& registry = TEntityRegistry::Get();
    // An object with no picture, text, movie or particles is not marked for drawing here; a linked
    // animation can still add the mark further down.
    if (!m_picture->IsPathEmpty() || registry.Find<RText>(m_entity) != nullptr ||
        registry.Find<RMovie>(m_entity) != nullptr || registry.Find<RParticles>(m_entity) != nullptr)
        Ensure<ERenderable>(m_entity);
    registry.Emplace(m_entity, EActive());
    // Deactivate dropped the movie, so it is started anew from the stored settings. During
    // construction no movie component has been read yet, and this does nothing.
    if (registry.Find<RMovie>(m_entity) == nullptr) StartComponentMovie();
    ReleaseCurrentAnimation();
    registry.Remove<RAnimation>(m_entity);
    const TTesObjRef animation = GetLink(xn::ObjectAnimation);
    TObjectVector animations;
    GetLinks(xn::ObjectAnimations, 0, animations);
    // The linked animation runs only when the object's animation list holds it too.
    if (animation.IsEmpty() || !Contains(animations, animation)) return;
    Ensure<ERenderable>(m_entity);
    m_currentAnimation = StartAnimation(animation, m_entity, false, -1, 100.0f);
    if (m_currentAnimation != nullptr)
        registry.Emplace(m_entity, RAnimation{m_currentAnimation});
    else
        registry.Remove<RAnimation>(m_entity);
}

// Takes away what is drawn and lets the sprite go, but keeps m_movie and the picture's assignment,
// from which Activate can bring the object back.
void TObject::Deactivate() {
    TEntityRegistry& registry = TEntityRegistry::Get();
    registry.Remove<RMovie>(m_entity);
    registry.Remove<ERenderable>(m_entity);
    registry.Remove<EActive>(m_entity);
    registry.Remove<RAnimation>(m_entity);
    ReleaseCurrentAnimation();
    m_picture->ReleaseSprite();
}

void TObject::ReleaseCurrentAnimation() {
    TCAnimation* animation = m_currentAnimation;
    // Cleared first, so that a stop notice coming back during ReleaseOwner finds no current
    // animation to match.
    m_currentAnimation = nullptr;
    if (animation != nullptr) animation->ReleaseOwner(m_entity);
}

// Each extra animation lets go of this entity without telling it again.
void TObject::ReleaseExtraAnimations() {
    // The list is moved to a local one because OnAnimationStopped erases from m_extraAnimations,
    // which would upset a loop over the member. The clear makes sure the moved-from vector is
    // empty.
    const std::vector<TCAnimation*> animations = std::move(m_extraAnimations);
    m_extraAnimations.clear();
    for (TCAnimation* animation : animations)
        animation->ReleaseOwner(m_entity);
}

void TObject::SetLightmapAffected(bool affected) {
    TEntityRegistry& registry = TEntityRegistry::Get();
    if (affected)
        Ensure<RLightmapAffected>(m_entity);
    else
        registry.Remove<RLightmapAffected>(m_entity);
}

// No reference is added here: the caller's own passes to the list, and the destructor releases it.
// Null is ignored.
void TObject::AddBehaviour(ObjectBehaviour* behaviour) {
    if (behaviour != nullptr) m_behaviours.push_back(behaviour);
}

void TObject::RemoveBehaviour(ObjectBehaviour* behaviour) {
    RemoveEveryBehaviour(m_behaviours, behaviour);
}

// Events come from this object, its sprite and the objects its condition watches. The source
// argument is ignored and the field id alone picks the update.
void TObject::HandleEvent(int32_t fieldId, TTessarlineObject*) {
    switch (fieldId) {
    case xn::ObjectCondition:
        // Another condition or value link means other objects to listen to, so the subscription is
        // made again with the same watch list.
        SubscribeConditionListener(*this, this, xn::ObjectCondition, xn::ObjectValue, m_watchedObjects);
        break;
    case xn::ObjectValue:
        SubscribeConditionListener(*this, this, xn::ObjectCondition, xn::ObjectValue, m_watchedObjects);
        break;
    // The fields that feed the condition's result end up here, some of them from watched objects.
    // SetActive does nothing when the result is unchanged.
    case xn::ConditionValue:
    case xn::ValueInt:
    case xn::ObjectValueOperator:
    case xn::ObjectValueInt:
        SetActive(IsConditionMet());
        break;
    case xn::ObjectSprite:
    case xn::SpriteSprite:
        PictureChanged();
        break;
    case xn::ObjectPosition:
        UpdateWalkPosition();
        break;
    case xn::ObjectScrollFactorX:
    case xn::ObjectScrollFactorY:
        SetScrollFactors();
        break;
    case xn::ObjectVisibility:
        // The destination follows the new visibility, so that no older fade target remains. This
        // write may itself raise a destination event that starts a timed fade; the call after it,
        // with time 0, has the last word and shows the level at once.
        SetInt(xn::ObjectDestVisibility, GetInt(xn::ObjectVisibility), kSetChanged);
        FadeEntityAlpha(m_entity, GetInt(xn::ObjectVisibility), 0);
        break;
    case xn::ObjectDestVisibility:
        FadeEntityAlpha(m_entity, GetInt(xn::ObjectDestVisibility), GetInt(xn::ObjectTimeToDestVisibility));
        break;
    case xn::ObjectScale:
        SetScaleFromObjectScale();
        break;
    case xn::ObjectOffset:
    case xn::ObjectRotation:
    case xn::ObjectRotationCenter:
    case xn::ObjectShaderSet:
    case xn::ObjectMatrixId:
    case xn::ObjectScaleX:
    case xn::ObjectScaleY:
        UpdateTransform();
        UpdateBody(fieldId);
        break;
    case xn::ObjectLightmapAffected:
        SetLightmapAffected(GetBool(xn::ObjectLightmapAffected));
        break;
    default:
        break;
    }
}

// Each scale field that changes notifies on its own.
void TObject::SetScaleFromObjectScale() {
    const float scale = GetFloat(xn::ObjectScale);
    SetFloat(xn::ObjectScaleX, scale, kSetChanged);
    SetFloat(xn::ObjectScaleY, scale, kSetChanged);
}

// The body follows the object's offset and rotation, and its fixtures its
// scale, unless the change is the physics writing the body's pose back.
void TObject::UpdateBody(int32_t fieldId) {
    b2Body* body = GetEntityBody(m_entity);
    // While physics writes poses back, the body already has the new pose, and setting it again
    // would feed the result into its own source.
    if (body == nullptr || PhysicsSyncActive()) return;
    if (fieldId == xn::ObjectOffset || fieldId == xn::ObjectRotation) {
        const wxPoint offset = GetPoint(xn::ObjectOffset);
        // Offsets are pixels and Box2D works in metres. The rotation is passed unconverted, so the
        // field holds radians, as SetTransform expects.
        body->SetTransform(b2Vec2(float(offset.x) * kMetresPerPixel, float(offset.y) * kMetresPerPixel),
                          GetFloat(xn::ObjectRotation));
        return;
    }
    if (fieldId != xn::ObjectScaleX && fieldId != xn::ObjectScaleY) return;
    // DestroyFixture unlinks the fixture from the body, so the head of the list moves on until it
    // is null. The fixtures are then made again from m_fixtures, whose records are kept unscaled;
    // scaling the old shapes instead would add each change to the last.
    while (b2Fixture* fixture = body->GetFixtureList())
        body->DestroyFixture(fixture);
    const float scaleX = GetFloat(xn::ObjectScaleX), scaleY = GetFloat(xn::ObjectScaleY);
    for (const TFixtureRecord& record : m_fixtures)
        CreateObjectFixture(*body, record, scaleX, scaleY);
}

void TObject::OnAnimationStopped(TCAnimation* animation) {
    // Snoop animations are dealt with first and touch neither the current animation nor the extra
    // list.
    if (ReleaseSnoopAnimation(m_entity, animation)) return;
    TEntityRegistry& registry = TEntityRegistry::Get();
    if (animation == m_currentAnimation) {
        m_currentAnimation = nullptr;
        registry.Remove<RAnimation>(m_entity);
    }
    m_extraAnimations.erase(std::remove(m_extraAnimations.begin(), m_extraAnimations.end(), animation),
                            m_extraAnimations.end());
    // RAnimations points at m_extraAnimations, so it stays for as long as one entry is left.
    if (m_extraAnimations.empty()) registry.Remove<RAnimations>(m_entity);
}

// The animation the object links to becomes the current one and replaces a different one. Others
// go to the extra list, once each: a repeated start of a listed animation returns without changing
// anything.
void TObject::OnAnimationStarted(TCAnimation* animation) {
    if (animation == nullptr) return;
    TEntityRegistry& registry = TEntityRegistry::Get();
    if (animation->GetAnimationRef().GetRef() == GetLink(xn::ObjectAnimation).GetRef()) {
        if (m_currentAnimation != animation) ReleaseCurrentAnimation();
        m_currentAnimation = animation;
        registry.Emplace(m_entity, RAnimation{animation});
    } else {
        if (std::find(m_extraAnimations.begin(), m_extraAnimations.end(), animation) != m_extraAnimations.end())
            return;
        m_extraAnimations.push_back(animation);
        registry.Emplace(m_entity, RAnimations{&m_extraAnimations});
    }
    Ensure<ERenderable>(m_entity);
}

// A behaviour may remove itself or another, or attach one, in its call.
void TObject::DispatchFixedUpdate() {
    CallEachBehaviour(m_behaviours, [](ObjectBehaviour& behaviour) { behaviour.FixedUpdate(); });
}

void TObject::DispatchUpdate(float seconds) {
    CallEachBehaviour(m_behaviours, [seconds](ObjectBehaviour& behaviour) { behaviour.Update(seconds); });
    // The sum grows only in updates where the object's name is traced, so three traced updates of
    // 0.5 seconds log 0.5, 1.0 and 1.5.
    if (!ObjectUpdateTraced(GetName())) return;
    m_updatedSeconds += seconds;
    LogObjectUpdate(GetName(), GetPoint(xn::ObjectOffset), m_updatedSeconds);
}

void TObject::DispatchContact(b2Contact* contact) {
    CallEachBehaviour(m_behaviours, [contact](ObjectBehaviour& behaviour) { behaviour.OnContact(contact); });
}

void TObject::DispatchContactEnd(b2Contact* contact) {
    CallEachBehaviour(m_behaviours, [contact](ObjectBehaviour& behaviour) { behaviour.OnContactEnd(contact); });
}
