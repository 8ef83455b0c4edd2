/*
 * Measures the area an entity's animation covers, trying its model first, then its picture, then
 * its skeleton; without an animation, or with none of the three, the rectangle is empty.
 */
#include "game/objects/EntityAnimationRect.h"

#include "animation/BonesSystem.h"
#include "data/schema/GameXmlIds.h"
#include "game/entities/EntityComponents.h"
#include "game/entities/TEntityRegistry.h"
#include "game/objects/TCAnimation.h"
#include "render/pictures/TPictureIO.h"

TRect GetEntityAnimationRect(uint32_t entity) {
    const RAnimation* record = TEntityRegistry::Get().Find<RAnimation>(entity);
    if (record == nullptr || record->animation == nullptr) return TRect();
    TCAnimation& animation = *record->animation;
    // A model's picture is mostly empty: only the part around the model counts.
    if (animation.HasModel()) return animation.GetModelBounds();
    if (TPictureIO* picture = animation.GetPicture()) {
        const wxPoint corner = animation.GetFramePosition();
        // The size is a percentage: a picture 200 pixels wide at size 50 gives 100. The scaled
        // sides are cut to whole pixels, and the corner is used as it comes.
        const float scale = animation.GetActiveObject().GetFloat(xn::AnimationSize) / 100.0f;
        return TRect(corner.x, corner.y, static_cast<int32_t>(float(picture->GetWidth()) * scale),
                     static_cast<int32_t>(float(picture->GetHeight()) * scale));
    }
    if (animation.HasSpine()) return animation.GetSkeleton()->GetBounds(animation.GetTrack());
    return TRect();
}
