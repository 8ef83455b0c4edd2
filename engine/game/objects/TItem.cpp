/*
 * Keeps a registry entity in step with an item's data object: the constructor builds the entity
 * with its picture, transform and colour components, listens to the data object and switches the
 * item on. Field changes then arrive in HandleEvent and are copied into the components, while
 * animation starts and stops come from the registry through two callbacks registered for the
 * class. Activation and those callbacks share m_currentAnimation, which has to agree with the
 * entity's RAnimation component. Positioning goes through ShownPicture, so it follows whichever of
 * picture or animation frame is being shown.
 */
#include "game/objects/TItem.h"

#include "data/schema/GameXmlIds.h"
#include "game/entities/EntityComponents.h"
#include "game/entities/EntityEvents.h"
#include "game/entities/ObjectComponents.h"
#include "game/entities/TEntityRegistry.h"
#include "game/objects/RunningAnimations.h"
#include "game/objects/TCAnimation.h"
#include "render/pictures/TPictureIO.h"

#include <algorithm>

namespace {

// The registry passes an untyped pointer, so the object attached under TItem's class index has to
// be a TItem for this cast to hold.
void ItemAnimationStopped(void* item, TCAnimation* animation) {
    static_cast<TItem*>(item)->OnAnimationStopped(animation);
}
void ItemAnimationStarted(void* item, TCAnimation* animation) {
    static_cast<TItem*>(item)->OnAnimationStarted(animation);
}

// Percentages outside 0 to 100 are clamped first: 35 gives 0.35, 150 gives 1.0 and -5 gives 0.
float ItemOpacity(int32_t percent) {
    return float(std::clamp(percent, 0, 100)) / 100.0f;
}

bool ItemListsAnimation(const TTesObjRef& item, const TTesObjRef& animation) {
    TObjectVector animations;
    item.GetLinks(xn::ObjectAnimations, 0, animations);
    return std::find(animations.begin(), animations.end(), animation) != animations.end();
}

} // namespace

TItem::TItem(const TTesObjRef& item, bool startAnimation)
    : TTesObjRef(item), m_entity(TEntityRegistry::Get().Create()), m_picture(std::make_unique<TPictureIO>()) {
    TEntityRegistry& registry = TEntityRegistry::Get();
    const uint32_t type = ClassIndex<TItem>();
    registry.SetComponentPointer<TAnimationStoppedEvent>(type, ItemAnimationStopped);
    registry.SetComponentPointer<TAnimationStartedEvent>(type, ItemAnimationStarted);
    registry.AttachObject(m_entity, type, this);
    m_picture->Assign(GetLink(xn::ObjectSprite).GetSprite(xn::SpriteSprite));
    registry.Emplace(m_entity, RSprite{m_picture.get()});
    registry.Emplace(m_entity, RTransform());
    registry.Emplace(m_entity, RAlphaField{xn::ObjectVisibility});
    registry.Emplace<TTessarlineObject*>(m_entity, Get());
    registry.Emplace(m_entity, RColor{1.0f, 1.0f, 1.0f, ItemOpacity(GetInt(xn::ObjectVisibility))});
    FadeEntityAlpha(m_entity, GetInt(xn::ObjectDestVisibility), GetInt(xn::ObjectTimeToDestVisibility));
    if (!IsEmpty()) AddListener(this, false);
    // An item's animation loops without end.
    TTesObjRef animation = GetLink(xn::ObjectAnimation);
    if (!animation.IsEmpty()) animation.SetInt(xn::AnimationNumberOfLoops, 0, kSetQuiet);
    // An item with no picture path plays its animation whatever the caller asked, as it would
    // otherwise have nothing to show.
    SetActive(true, startAnimation || m_picture->IsPathEmpty());
    UpdateTransform();
}

TItem::~TItem() {
    RemoveListener(this);
    // The entity's RSprite holds a bare pointer to m_picture, which is freed after this body has
    // run, so the entity goes first.
    TEntityRegistry::Get().Destroy(m_entity);
    ReleaseCurrentAnimation();
}

bool TItem::IsActive() const {
    return TEntityRegistry::Get().Find<EActive>(m_entity) != nullptr;
}

void TItem::SetActive(bool active, bool startAnimation) {
    if (active == IsActive()) return;
    if (active)
        Activate(startAnimation);
    else
        Deactivate();
}

void TItem::Activate(bool startAnimation) {
    TEntityRegistry& registry = TEntityRegistry::Get();
    if (!m_picture->IsPathEmpty()) registry.Emplace(m_entity, ERenderable());
    registry.Emplace(m_entity, EActive());
    // OnAnimationStarted does not check for activity, so an animation may already be held here; it
    // is let go before another starts.
    ReleaseCurrentAnimation();
    registry.Remove<RAnimation>(m_entity);
    const TTesObjRef animation = GetLink(xn::ObjectAnimation);
    // The linked animation plays only if the item's own animation list contains it too.
    if (!startAnimation || animation.IsEmpty() || !ItemListsAnimation(*this, animation)) return;
    registry.Emplace(m_entity, ERenderable());
    m_currentAnimation = StartAnimation(animation, m_entity, false, -1, 100.0f);
    if (m_currentAnimation != nullptr)
        registry.Emplace(m_entity, RAnimation{m_currentAnimation});
    else
        registry.Remove<RAnimation>(m_entity);
}

void TItem::Deactivate() {
    TEntityRegistry& registry = TEntityRegistry::Get();
    registry.Remove<ERenderable>(m_entity);
    registry.Remove<EActive>(m_entity);
    registry.Remove<RAnimation>(m_entity);
    ReleaseCurrentAnimation();
    m_picture->ReleaseSprite();
}

void TItem::ReleaseCurrentAnimation() {
    TCAnimation* animation = m_currentAnimation;
    // The field is cleared before the call, so a stop notice for this animation that came back
    // during ReleaseOwner would no longer match and would be ignored.
    m_currentAnimation = nullptr;
    if (animation != nullptr) animation->ReleaseOwner(m_entity);
}

void TItem::RestartAnimation() {
    if (!IsActive() || GetLink(xn::ObjectAnimation).IsEmpty() || m_currentAnimation != nullptr) return;
    // SetActive ignores a request for the state already held, so the item is switched off and on
    // again to reach Activate.
    SetActive(false, false);
    SetActive(true, true);
}

TPictureIO* TItem::ShownPicture() {
    if (m_currentAnimation != nullptr && m_currentAnimation->HasValidFrame()) {
        m_currentAnimation->EnsureFrameLoaded();
        return m_currentAnimation->GetPicture();
    }
    // A width of 0 is taken as a size not read yet; the callers need it for centring.
    if (!m_picture->IsPathEmpty() && m_picture->GetWidth() == 0) m_picture->ReadSize();
    return m_picture.get();
}

void TItem::SetPosition(const wxPoint& position) {
    m_position = position;
    TPictureIO* picture = ShownPicture();
    if (picture == nullptr) return;
    // The shift rounds halves down: a 65 by 48 picture centred on (200, 100) gets its corner at
    // (168, 76).
    const wxPoint corner(position.x - (picture->GetWidth() >> 1), position.y - (picture->GetHeight() >> 1));
    if (picture == m_picture.get())
        m_picture->SetPosition(corner);
    else
        m_currentAnimation->SetPositionAndSize(corner, -1.0f);
}

wxPoint TItem::GetRightMidPoint() {
    const TPictureIO* picture = ShownPicture();
    if (picture == nullptr) return m_position;
    return wxPoint(m_position.x + (picture->GetWidth() >> 1), m_position.y);
}

void TItem::UpdateTransform() {
    UpdateEntityTransform(*this, m_entity, xn::ObjectRotation, xn::ObjectRotationCenter, xn::ObjectScaleX,
                          xn::ObjectScaleY, xn::ObjectOffset, xn::ObjectShaderSet, nullptr);
}

void TItem::HandleEvent(int32_t fieldId, TTessarlineObject*) {
    switch (fieldId) {
    case xn::ObjectVisibility:
        if (RColor* color = TEntityRegistry::Get().Find<RColor>(m_entity))
            color->a = ItemOpacity(GetInt(xn::ObjectVisibility));
        break;
    case xn::ObjectDestVisibility:
        FadeEntityAlpha(m_entity, GetInt(xn::ObjectDestVisibility), GetInt(xn::ObjectTimeToDestVisibility));
        break;
    case xn::ObjectOffset:
    case xn::ObjectRotation:
    case xn::ObjectRotationCenter:
    case xn::ObjectShaderSet:
    case xn::ObjectMatrixId:
    case xn::ObjectScaleX:
    case xn::ObjectScaleY:
        UpdateTransform();
        break;
    case xn::ObjectScale:
        // The transform is not updated here: the two writes come back as scale X and scale Y
        // events, which do it.
        SetFloat(xn::ObjectScaleX, GetFloat(xn::ObjectScale), kSetChanged);
        SetFloat(xn::ObjectScaleY, GetFloat(xn::ObjectScale), kSetChanged);
        break;
    default:
        break;
    }
}

void TItem::OnAnimationStopped(TCAnimation* animation) {
    // A late stop for an animation that was already replaced must not clear the current one.
    if (animation != m_currentAnimation) return;
    m_currentAnimation = nullptr;
    TEntityRegistry::Get().Remove<RAnimation>(m_entity);
}

void TItem::OnAnimationStarted(TCAnimation* animation) {
    // Only the item's linked animation is taken over; another one started on this entity leaves
    // the item unchanged.
    if (animation == nullptr || animation->GetAnimationRef() != GetLink(xn::ObjectAnimation)) return;
    if (m_currentAnimation != animation) ReleaseCurrentAnimation();
    m_currentAnimation = animation;
    TEntityRegistry& registry = TEntityRegistry::Get();
    registry.Emplace(m_entity, RAnimation{animation});
    registry.Emplace(m_entity, ERenderable());
}
