// The per-frame update of the entity systems: physics, texts, characters,
// animation overrides, the draw-order sort, scene scroll and transforms,
// alpha fades and particles. The draw pass reads the order, transforms and
// alphas left here.

#include "animation/particles/ParticleNode.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTesObjRef.h"
#include "game/entities/EPhysicsSystem.h"
#include "game/entities/EntityComponents.h"
#include "game/entities/RegistryWalk.h"
#include "game/entities/SceneComponents.h"
#include "game/entities/TEntityRegistry.h"
#include "game/objects/TCAnimation.h"
#include "game/objects/TGCharacter.h"
#include "game/objects/TGWaySystem.h"
#include "game/scenes/SceneSystems.h"
#include "game/scenes/THText.h"
#include "render/math/Matrix3.h"
#include "render/pictures/TPictureIO.h"
#include "render/renderer/RenderOptions.h"

#include <cmath>
#include <limits>

namespace {

// UpdateSceneEntities runs this straight after the physics step, because Box2D refuses to destroy
// bodies while its world is locked inside a step. The list is emptied so that no body is destroyed
// a second time next frame.
void DestroyDeferredBodies() {
    b2World& world = GetPhysicsSystem().GetWorld();
    for (b2Body* body : DeferredBodies())
        world.DestroyBody(body);
    DeferredBodies().clear();
}

void UpdateTexts(TEntityRegistry& registry, int32_t frameTime) {
    WalkPoolBackwards<EActive>(registry, [&](uint32_t entity, EActive&) {
        if (RText* text = registry.Find<RText>(entity))
            if (text->text != nullptr) text->text->Update(frameTime);
    });
}

// A scaled character takes its size from the way system at its feet.
void ScaleCharacter(TEntityRegistry& registry, uint32_t entity) {
    // The size stays as it was unless the entity has a data object, a way system and a walk
    // position, none of them null.
    TTessarlineObject** data = registry.Find<TTessarlineObject*>(entity);
    TGWaySystem** waySystem = registry.Find<TGWaySystem*>(entity);
    const EWalkPosition* walk = registry.Find<EWalkPosition>(entity);
    if (data == nullptr || *data == nullptr || waySystem == nullptr || *waySystem == nullptr ||
        walk == nullptr)
        return;
    TTesObjRef character(*data);
    if (!character.GetBool(xn::CharacterScale)) return;
    float size = (*waySystem)->GetScaleAt(wxPoint(walk->x, walk->y));
    // The factor is a percentage on top of the way system's scale: a scale of 0.8 with a factor of
    // 150 gives a size of 1.2, and 100 leaves the scale alone.
    const int32_t factor = character.GetInt(xn::CharacterScaleFactor);
    if (factor != 100) size = size * float(factor) / 100.0f;
    character.SetFloat(xn::CharacterSize, size, kSetQuiet);
}

void UpdateCharacters(TEntityRegistry& registry) {
    WalkPoolBackwards<ECharacterOnScene>(registry, [&](uint32_t entity, ECharacterOnScene&) {
        // The size is written before FrameUpdate, so the character's own update already finds this
        // frame's size in its data.
        ScaleCharacter(registry, entity);
        if (TGCharacter** character = registry.Find<TGCharacter*>(entity))
            if (*character != nullptr) (*character)->FrameUpdate();
    });
}

// Runs after UpdateCharacters, so an override is applied on top of whatever the characters'
// updates did this frame. Animations without a data object are left where they are.
void ApplyOverridePositions(TEntityRegistry& registry) {
    WalkPoolBackwards<ROverridePos>(registry, [&](uint32_t entity, ROverridePos& position) {
        const RAnimation* animation = registry.Find<RAnimation>(entity);
        if (animation == nullptr || animation->animation == nullptr) return;
        if (animation->animation->GetAnimationRef().IsEmpty()) return;
        animation->animation->SetPositionAndSize(wxPoint(position.x, position.y), position.size);
    });
}

// A key that is not a number sorts as the lowest, so the order stays strict.
float OrderKey(float key) {
    // NaN compares false with everything and would seem equal to every key, which breaks the
    // strict weak ordering a sort depends on.
    return std::isnan(key) ? -std::numeric_limits<float>::infinity() : key;
}

// Descending by (depth, parent, key): walked from the last entry, parents come
// before their children and lower keys first.
void SortDrawOrder(TEntityRegistry& registry) {
    TComponentPool<EParent>* parents = registry.Assure<EParent>();
    parents->Sort([parents](size_t a, size_t b) {
        const EParent& x = parents->RecordAt(a);
        const EParent& y = parents->RecordAt(b);
        // Depths 0, 1 and 2 end up stored as 2, 1, 0, so a backward walk meets the root first.
        // Grouping by parent comes before the key, so keys are compared only among siblings.
        if (x.depth != y.depth) return x.depth > y.depth;
        if (x.parent != y.parent) return x.parent > y.parent;
        return OrderKey(x.key) > OrderKey(y.key);
    });
    // The other pools follow the order of the parent pool, so backward walks over them also meet
    // parents before children. An order changed in one pool alone would break that agreement.
    registry.Assure<ERenderable>()->SortAs(*parents);
    registry.Assure<EInteractionArea>()->SortAs(*parents);
    registry.Assure<RTransform>()->SortAs(*parents);
    registry.Assure<EActive>()->SortAs(*parents);
}

// Has to follow a change to the matrix, since the inverse is stored beside it and not worked out
// on reading.
void StoreInverse(RTransform& transform) {
    transform.inverse = transform.matrix;
    Matrix3Inverse(transform.inverse.data());
}

void ScrollScenes(TEntityRegistry& registry, const wxPoint& shake) {
    WalkPoolBackwards<RSceneScroll>(registry, [&](uint32_t entity, RSceneScroll& scroll) {
        RTransform* transform = registry.Find<RTransform>(entity);
        if (transform == nullptr) return;
        // With a scene 1920 wide and a view of 800, x is held between 0 and 1120. For a scene
        // smaller than the view the upper limit is negative, and the outer max then gives 0. The
        // clamped value is written back to the component.
        scroll.x = std::max(0.0f, std::min(scroll.x, float(scroll.sceneSize.x) - float(scroll.viewWidth)));
        scroll.y = std::max(0.0f, std::min(scroll.y, float(scroll.sceneSize.y) - float(scroll.viewHeight)));
        // The shake is added after the clamp and is not stored in the scroll, so it may show past
        // the scene's edge and leaves no drift behind.
        Matrix3Translation(transform->matrix.data(), -(scroll.x + float(shake.x)),
                           -(scroll.y + float(shake.y)));
        // The script matrix is applied after the scroll translation, and a vector of any size
        // other than nine is ignored.
        const std::vector<float>& scene = ScriptMatrix1();
        if (scene.size() == 9)
            Matrix3Multiply(transform->matrix.data(), transform->matrix.data(), scene.data());
        StoreInverse(*transform);
    });
}

void AdvanceFades(TEntityRegistry& registry, int32_t frameTime) {
    WalkPoolBackwards<RToDestAlpha>(registry, [&](uint32_t entity, RToDestAlpha& fade) {
        fade.elapsed += frameTime;
        // Starts as the target so that the last step lands on it exactly, and so that the fade
        // need not be read again once its component is removed. Fading from 1 to 0 over 500 ms
        // gives 0.5 at 250 ms; the component goes in the first frame past 500.
        float alpha = fade.target;
        if (fade.elapsed > fade.duration)
            registry.Remove<RToDestAlpha>(entity);
        else
            alpha = fade.start + (fade.target - fade.start) * (float(fade.elapsed) / float(fade.duration));
        if (RColor* color = registry.Find<RColor>(entity)) color->a = alpha;
        // The data object gets the same alpha as a whole percentage, cut off and not rounded: 0.5
        // is stored as 50.
        const RAlphaField* field = registry.Find<RAlphaField>(entity);
        TTessarlineObject** data = registry.Find<TTessarlineObject*>(entity);
        if (field != nullptr && data != nullptr && *data != nullptr)
            TTesObjRef(*data).SetInt(field->fieldId, static_cast<int32_t>(alpha * 100.0f), kSetQuiet);
    });
}

void UpdateParticles(TEntityRegistry& registry) {
    WalkPoolBackwards<RParticles>(registry, [&](uint32_t entity, RParticles& particles) {
        if (particles.node != nullptr && registry.Find<EActive>(entity) != nullptr) particles.node->Update();
    });
}

// The centre a rotation turns about when the data gives none.
wxPoint AutomaticPivot(TEntityRegistry& registry, uint32_t entity) {
    // A sprite with an empty path or no width falls through to the animation, and with neither the
    // pivot is the origin. Halves are whole numbers: a picture at x 100 that is 41 wide has its
    // centre at 120.
    if (const RSprite* sprite = registry.Find<RSprite>(entity))
        if (sprite->picture != nullptr && !sprite->picture->IsPathEmpty() &&
            sprite->picture->GetWidth() > 0) {
            const TPictureIO& picture = *sprite->picture;
            return wxPoint(picture.GetPosition().x + picture.GetWidth() / 2,
                           picture.GetPosition().y + picture.GetHeight() / 2);
        }
    if (const RAnimation* animation = registry.Find<RAnimation>(entity))
        if (animation->animation != nullptr && animation->animation->GetPicture() != nullptr) {
            const TPictureIO& picture = *animation->animation->GetPicture();
            // The corner comes from the animation's current frame, not from the picture's own
            // position as it does for a sprite.
            const wxPoint corner = animation->animation->GetFramePosition();
            return wxPoint(corner.x + picture.GetWidth() / 2, corner.y + picture.GetHeight() / 2);
        }
    return wxPoint(0, 0);
}

// T(offset) · T(pivot) · R · S · T(-pivot): scaled and turned about the
// pivot, then moved by the offset.
void LocalTransform(const RTransforms& local, const wxPoint& pivot, float out[9]) {
    // Each multiplication adds a step that acts after those already in out. With pivot (50, 50),
    // scale 2 and offset (10, 0), the point (60, 50) becomes (10, 0), then (20, 0), then (80, 50).
    Matrix3Translation(out, -float(pivot.x), -float(pivot.y));
    float step[9];
    if (local.scaleX != 1.0f || local.scaleY != 1.0f) {
        Matrix3Scale(step, local.scaleX, local.scaleY);
        Matrix3Multiply(out, out, step);
    }
    if (local.rotation != 0.0f) {
        Matrix3Rotation(step, local.rotation);
        Matrix3Multiply(out, out, step);
    }
    Matrix3Translation(step, float(pivot.x) + local.offsetX, float(pivot.y) + local.offsetY);
    Matrix3Multiply(out, out, step);
}

} // namespace

// The order matters: sorting must come before the transforms, which need parents ahead of
// children, and the scroll must be set before the children copy it. A null shake means none.
void UpdateSceneEntities(int32_t frameTime, const wxPoint* shake) {
    TEntityRegistry& registry = TEntityRegistry::Get();
    GetPhysicsSystem().Update(float(double(frameTime) / 1000.0));
    DestroyDeferredBodies();
    UpdateTexts(registry, frameTime);
    UpdateCharacters(registry);
    ApplyOverridePositions(registry);
    SortDrawOrder(registry);
    ScrollScenes(registry, shake != nullptr ? *shake : wxPoint(0, 0));
    PropagateEntityTransforms();
    AdvanceFades(registry, frameTime);
    UpdateParticles(registry);
}

namespace {
// Goes up by one with each transform step, so a caller can keep the number and compare it later to
// see whether a step has run since.
uint64_t propagations = 0;
} // namespace

uint64_t EntityTransformPropagations() {
    return propagations;
}

// Needs the order left by SortDrawOrder: a child copies its parent's finished matrix, so the
// parent has to be visited first.
void PropagateEntityTransforms() {
    ++propagations;
    TEntityRegistry& registry = TEntityRegistry::Get();
    WalkPoolBackwards<EParent>(registry, [&](uint32_t entity, EParent& parent) {
        // A negative parent marks a root. Its matrix is kept as it is, for a scrolled scene the
        // one ScrollScenes has just written.
        if (parent.parent < 0) return;
        RTransform* transform = registry.Find<RTransform>(entity);
        const RTransform* parentTransform = registry.Find<RTransform>(static_cast<uint32_t>(parent.parent));
        if (transform == nullptr || parentTransform == nullptr) return;
        transform->matrix = parentTransform->matrix;
        transform->inverse = parentTransform->inverse;
        // Elements 6 and 7 hold the translation. A parent moved by -200 with a factor of 0.5 moves
        // this entity by -100, so it scrolls at half speed.
        if (const RScrollFactor* factor = registry.Find<RScrollFactor>(entity)) {
            transform->matrix[6] *= factor->x;
            transform->matrix[7] *= factor->y;
            StoreInverse(*transform);
        }
        const RTransforms* local = registry.Find<RTransforms>(entity);
        if (local == nullptr) return;
        // -1 asks for the automatic centre on that axis alone: centerX -1 with centerY 30 takes x
        // from the picture and keeps 30 for y.
        const wxPoint automatic =
            local->centerX == -1 || local->centerY == -1 ? AutomaticPivot(registry, entity) : wxPoint();
        const wxPoint pivot(local->centerX == -1 ? automatic.x : local->centerX,
                            local->centerY == -1 ? automatic.y : local->centerY);
        float matrix[9];
        LocalTransform(*local, pivot, matrix);
        // The local matrix comes first, so the entity is turned and scaled in its parent's space
        // before the parent's transform applies. The result is written over an operand, so
        // Matrix3Multiply has to allow that.
        Matrix3Multiply(transform->matrix.data(), matrix, transform->matrix.data());
        StoreInverse(*transform);
    });
}
