/*
 * Builds a second entity from copies of the source's components and takes it down again. The
 * required components are checked before the entity is created, so a missing one leaves nothing
 * behind. The copy gets an animation of its own, which is released before the copy is destroyed.
 */
#include "game/scenes/TransitionCopy.h"

#include "data/schema/GameXmlIds.h"
#include "game/entities/EntityComponents.h"
#include "game/entities/TEntityRegistry.h"
#include "game/objects/RunningAnimations.h"
#include "game/objects/TCAnimation.h"

uint32_t CopyEntityForTransition(uint32_t source) {
    TEntityRegistry& registry = TEntityRegistry::Get();
    const EParent* parent = registry.Find<EParent>(source);
    const RColor* color = registry.Find<RColor>(source);
    const RTransform* transform = registry.Find<RTransform>(source);
    if (parent == nullptr || color == nullptr || transform == nullptr) return TEntityRegistry::kNoEntity;
    // Copies: creating the entity may move the pools.
    const EParent parentCopy = *parent;
    const RColor colorCopy = *color;
    RTransform transformCopy = *transform;
    transformCopy.reserved = 0;
    const RAnimation* shown = registry.Find<RAnimation>(source);
    // Only the pointer is kept past Create, because the RAnimation component itself may move with
    // its pool.
    TCAnimation* sourceAnimation = shown != nullptr ? shown->animation : nullptr;
    const uint32_t copy = registry.Create();
    // The parent is then assigned through Find, not emplaced: this relies on a new entity already
    // having an EParent.
    if (copy == TEntityRegistry::kNoEntity) return copy;
    *registry.Find<EParent>(copy) = parentCopy;
    registry.Emplace(copy, colorCopy);
    registry.Emplace(copy, transformCopy);
    if (sourceAnimation != nullptr) {
        // Position, size and the saved frame are all read from the active object of the source's
        // animation.
        const TTesObjRef& active = sourceAnimation->GetActiveObject();
        registry.Emplace(copy, ROverridePos{active.GetPoint(xn::AnimationCurrentPosition).x,
                                            active.GetPoint(xn::AnimationCurrentPosition).y,
                                            active.GetFloat(xn::AnimationSize)});
        TCAnimation* frame = AddAnimation(active.GetLink(xn::AnimationSavedObject), false, 100.0f);
        registry.Emplace(copy, RAnimation{frame});
    }
    registry.Emplace(copy, ERenderable());
    registry.Emplace(copy, EActive());
    return copy;
}

void DestroyTransitionCopy(uint32_t copy) {
    if (copy == TEntityRegistry::kNoEntity) return;
    TEntityRegistry& registry = TEntityRegistry::Get();
    // Has to come before Destroy, since the animation is reached through the entity's component.
    if (const RAnimation* animation = registry.Find<RAnimation>(copy))
        if (animation->animation != nullptr) animation->animation->ReleaseOwner(copy);
    registry.Destroy(copy);
}
