/*
 * Finds which child entity of a scene lies under a point. The active command is first turned into
 * a set of allowed targets; then the scene's children are searched for the hit one that sorts
 * highest. Each candidate gets the point in its own frame, through its inverse transform, and is
 * tested by its interaction area first and, if that misses, by the picture of its running
 * animation.
 */
#include "game/scenes/SceneHitTest.h"

#include "animation/model/T3DModelInstance.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/TTesObjRef.h"
#include "game/entities/EntityComponents.h"
#include "game/entities/ObjectComponents.h"
#include "game/entities/TEntityRegistry.h"
#include "game/objects/EntityAnimationRect.h"
#include "game/objects/TCAnimation.h"
#include "game/objects/TGCharacter.h"
#include "game/scenes/THScene.h"
#include "game/services/TGameState.h"
#include "game/services/TRunningInstances.h"
#include "lua/geometry/PolygonGeometry.h"
#include "render/math/Matrix3.h"
#include "render/pictures/TPictureIO.h"

namespace {

// Values of ButtonUse.
constexpr int32_t kUseOnAll = 0;
constexpr int32_t kUseOnCharacters = 1;
constexpr int32_t kUseOnObjects = 2;

// Anything at or below this sort value is never hit.
constexpr float kNoSort = -10000.0f;

// The point in the entity's own frame, each coordinate truncated toward 0.
wxPoint ToLocal(const RTransform& transform, const wxPoint& point) {
    const Vec3 local =
        Matrix3TransformPoint(transform.inverse.data(), Vec3{float(point.x), float(point.y), 1.0f});
    // 12.7 becomes 12, and both 0.4 and -0.4 become 0.
    return wxPoint(static_cast<int32_t>(local.x), static_cast<int32_t>(local.y));
}

bool HitsArea(TEntityRegistry& registry, uint32_t entity, const wxPoint& local) {
    const EInteractionArea* area = registry.Find<EInteractionArea>(entity);
    // The bounds are a cheap filter: the polygons are walked only for points inside them.
    return area != nullptr && area->bounds.Contains(local) &&
           IsPointInsidePolygons(local, area->polygons);
}

// An entity without a data object counts as not selectable.
bool IsSelectable(uint32_t entity) {
    TTessarlineObject* data = GetEntityDataObject(entity);
    return data != nullptr && TTesObjRef(data).GetBool(xn::CharacterSelectable);
}

// The picture of the current frame decides, where it has one with a file:
// a transparent block of its hit mask lets the point through.
bool HitsAnimation(TEntityRegistry& registry, uint32_t entity, const wxPoint& local) {
    const TRect rect = GetEntityAnimationRect(entity);
    if (!rect.Contains(local)) return false;
    const RAnimation* running = registry.Find<RAnimation>(entity);
    if (running == nullptr || running->animation == nullptr) return false;
    const TCAnimation& animation = *running->animation;
    const TPictureIO* picture = animation.GetPicture();
    // With neither a picture file nor a model there is no mask to ask, so the whole rectangle
    // counts as hit.
    if (picture == nullptr || (picture->IsPathEmpty() && !animation.HasModel())) return true;
    // The model answers whether the point is clear of it.
    if (animation.HasModel()) return !animation.GetModelAnimation()->HitTest(local, rect);
    // A frame shown at size 0 covers no pixel.
    wxPoint pixel;
    // The frame lookup wants the point relative to the rectangle's corner: local x 25 in a
    // rectangle starting at 10 gives 15.
    if (!animation.MapToFramePixel(wxPoint(local.x - rect.x, local.y - rect.y), pixel)) return false;
    return !picture->IsTransparentAt(pixel);
}

} // namespace

TCommandTargets GetCommandTargets(const TTesObjRef& command, int32_t currentCharacterEntity) {
    TCommandTargets targets;
    if (command.IsEmpty()) return targets;
    const int32_t use = command.GetInt(xn::ButtonUse);
    // -1 matches no entity, so a command usable on the current character excludes nobody.
    const int32_t excluded = command.GetBool(xn::ButtonUseOnCurrentCharacter) ? -1 : currentCharacterEntity;
    switch (use) {
    case kUseOnAll:
        return TCommandTargets{true, true, excluded};
    case kUseOnCharacters:
        // Interaction areas are off here, a character's own included; only the animation test can
        // hit.
        return TCommandTargets{false, true, excluded};
    case kUseOnObjects:
        return TCommandTargets{true, false, -1};
    default:
        // An unknown use allows neither kind, so the search ends with -1.
        return TCommandTargets{false, false, -1};
    }
}

TCommandTargets GetCommandTargets() {
    TGameState* state = GetGameState();
    TRunningInstances* instances = GetRunningInstances();
    // Without a running game the struct's defaults apply: areas can be hit, characters cannot.
    if (state == nullptr || instances == nullptr || state->GetGame() == nullptr) return TCommandTargets();
    const THCharacter* current = instances->GetCurrentCharacter();
    return GetCommandTargets(state->GetGame()->GetGameObject().GetLink(xn::GameActiveCommand),
                             current != nullptr ? static_cast<int32_t>(current->GetEntity()) : -1);
}

int32_t HitTestSceneEntities(uint32_t sceneEntity, const wxPoint& point, const TCommandTargets& targets) {
    TEntityRegistry& registry = TEntityRegistry::Get();
    TComponentPool<EParent>* parents = registry.Assure<EParent>();
    int32_t best = -1;
    float bestSort = kNoSort;
    for (size_t i = parents->Size(); i-- > 0;) {
        const EParent& parent = parents->RecordAt(i);
        // Skipping equal keys while walking backwards settles ties. If all are hit, keys 5, 3, 5
        // in pool order give the last entry, and the other two are never tested.
        if (parent.parent != static_cast<int32_t>(sceneEntity) || parent.key <= bestSort) continue;
        const uint32_t entity = parents->EntityAt(i);
        const RTransform* transform = registry.Find<RTransform>(entity);
        if (transform == nullptr || registry.Find<EActive>(entity) == nullptr ||
            registry.Find<EInteractable>(entity) == nullptr)
            continue;
        const wxPoint local = ToLocal(*transform, point);
        bool hit = targets.areasAllowed && HitsArea(registry, entity, local);
        // The exclusion guards only the animation test; the excluded character can still be hit
        // through its interaction area.
        if (!hit && targets.charactersAllowed && static_cast<int32_t>(entity) != targets.excludedEntity &&
            registry.Find<EInteractWithAnimation>(entity) != nullptr && IsSelectable(entity))
            hit = HitsAnimation(registry, entity, local);
        if (!hit) continue;
        best = static_cast<int32_t>(entity);
        // Raised only after a hit, so a missed entity on top does not hide those below it.
        bestSort = parent.key;
    }
    return best;
}

int32_t TGScene::HitTest(const wxPoint& point) const {
    return HitTestSceneEntities(m_entity, point, GetCommandTargets());
}
