// The draw pass: one root entity and its direct children, each with what its
// components ask for (tile map, animation or picture, extra animations, text,
// particles, video, scroll pane and the behaviours' render hooks), in the
// order the update pass sorted; then the snoop markers over the scene. The
// same pass draws a scene, an interface and the item shown as cursor; the
// scene-only steps need a scene on the root.

#include "animation/particles/ParticleNode.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTesObjRef.h"
#include "game/entities/EntityComponents.h"
#include "game/entities/SceneComponents.h"
#include "game/entities/TEntityRegistry.h"
#include "game/entities/TMXRenderer.h"
#include "game/objects/TButton.h"
#include "game/objects/TCAnimation.h"
#include "game/objects/TGCharacter.h"
#include "game/objects/TObject.h"
#include "game/scenes/SceneSystems.h"
#include "game/scenes/THScene.h"
#include "game/scenes/THText.h"
#include "game/services/BehaviourCalls.h"
#include "lua/LuaHooks.h"
#include "lua/ScriptHooks.h"
#include "lua/TextScrollPane.h"
#include "orlin/codegen/ScriptObjects.h"
#include "render/backend/TShader.h"
#include "render/math/Matrix3.h"
#include "render/pictures/TPictureIO.h"
#include "render/renderer/TRenderer.h"
#include "sound/TMoviePlayer.h"

#include <algorithm>

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

// A channel times the brightness, kept within its byte: a scene brighter
// than 100 % saturates instead of spilling into the next channel.
uint32_t Channel(float value, float brightness) {
    return static_cast<uint32_t>(std::clamp(static_cast<int32_t>(value * 255.0f * brightness), 0, 255));
}

uint32_t DrawColour(const RColor& color, float brightness) {
    return Channel(color.r, brightness) | Channel(color.g, brightness) << 8 |
           Channel(color.b, brightness) << 16;
}

TTesObjRef DataObjectOf(TEntityRegistry& registry, uint32_t entity) {
    TTessarlineObject** data = registry.Find<TTessarlineObject*>(entity);
    return TTesObjRef(data != nullptr ? *data : nullptr);
}

void RunShaderCallback(TShader& shader, const TTesObjRef& object) {
    if (shader.GetCallbackName().empty()) return;
    SetScriptErrorContext(L"ShaderCallback");
    CallLuaHookWithObject(shader.GetCallbackName().c_str(), object);
}

int32_t DirectionOf(TEntityRegistry& registry, uint32_t entity, const TTesObjRef& object) {
    if (object.IsEmpty()) return 0;
    const int32_t table = object.GetRef().tableIndex;
    if (table == eCharacters) {
        TGCharacter** character = registry.Find<TGCharacter*>(entity);
        return character != nullptr && *character != nullptr ? (*character)->GetDrawDirection() : 0;
    }
    return table == eObjects ? object.GetInt(xn::ObjectDirection) : 0;
}

// A character's tint is its colour unless its top byte asks for the light map.
uint32_t LightColour(TEntityRegistry& registry, uint32_t entity, const TTesObjRef& object,
                     const TGScene& scene) {
    if (!object.IsEmpty() && object.GetRef().tableIndex == eCharacters) {
        const uint32_t tint = static_cast<uint32_t>(object.GetInt(xn::CharacterTint));
        if ((tint >> 24) == 0) return tint;
    }
    const EWalkPosition* walk = registry.Find<EWalkPosition>(entity);
    return scene.GetLightColorAt(object, walk != nullptr ? wxPoint(walk->x, walk->y) : wxPoint());
}

// A hook may detach behaviours, its own too.
void RenderBehaviours(TEntityRegistry& registry, uint32_t entity) {
    if (TObject** object = registry.Find<TObject*>(entity); object != nullptr && *object != nullptr)
        CallEachBehaviour((*object)->GetBehaviours(), [](ObjectBehaviour& behaviour) { behaviour.Render(); });
    if (TButton** button = registry.Find<TButton*>(entity); button != nullptr && *button != nullptr)
        CallEachBehaviour((*button)->GetBehaviours(), [](ButtonBehaviour& behaviour) { behaviour.Render(); });
}

// Consecutive entities whose pictures go through the renderer's sprite path
// with its built-in shader share one open batch, which the renderer draws
// whenever the texture page, colour or blend changes. Anything else an
// entity draws (maps, texts, particles, videos, skeletons, shaders of its
// own, script hooks) comes after the batch is drawn and closed, so the
// drawn order stays the entities' order.
class TPassBatch {
public:
    TPassBatch() : m_renderer(GetRenderer()) {
        // A caller's own batch stays as it is.
        if (m_renderer != nullptr && m_renderer->IsBatching()) m_renderer = nullptr;
    }
    TPassBatch(const TPassBatch&) = delete;
    TPassBatch& operator=(const TPassBatch&) = delete;
    ~TPassBatch() { Close(); }

    void Open() {
        if (m_renderer == nullptr || m_renderer->IsBatching()) return;
        m_renderer->FlushBatch();
        m_open = true;
    }
    void Close() {
        if (!m_open) return;
        m_open = false;
        // Maps and texts end the renderer's batch themselves.
        if (m_renderer->IsBatching()) m_renderer->EndBatch();
    }

private:
    TRenderer* m_renderer;
    bool m_open = false;
};

void DrawAnimation(TCAnimation& animation, const float* transform, uint32_t colour, int32_t direction,
                   TShader* shader, float alpha, TPassBatch& batch) {
    if (shader == nullptr && animation.UsesFrames())
        batch.Open();
    else
        batch.Close();
    animation.Draw(transform, int32_t(colour), direction, shader, alpha);
}

void DrawMainPicture(TEntityRegistry& registry, uint32_t entity, const float* transform, uint32_t colour,
                     int32_t direction, TShader* shader, float alpha, TPassBatch& batch) {
    const RAnimation* animation = registry.Find<RAnimation>(entity);
    if (animation != nullptr && animation->animation != nullptr && animation->animation->HasContent()) {
        DrawAnimation(*animation->animation, transform, colour, direction, shader, alpha, batch);
        return;
    }
    const RSprite* sprite = registry.Find<RSprite>(entity);
    if (sprite == nullptr || sprite->picture == nullptr) return;
    if (shader == nullptr)
        batch.Open();
    else
        batch.Close();
    sprite->picture->Draw(transform, int32_t(colour), shader, alpha, 1.0f);
}

void DrawExtraAnimations(TEntityRegistry& registry, uint32_t entity, const float* transform, uint32_t colour,
                         TShader* shader, float alpha, TPassBatch& batch) {
    const RAnimations* extra = registry.Find<RAnimations>(entity);
    if (extra == nullptr || extra->animations == nullptr) return;
    const std::vector<TCAnimation*> animations = *extra->animations;
    for (TCAnimation* animation : animations)
        DrawAnimation(*animation, transform, colour, -1, shader, alpha, batch);
}

uint8_t ChannelByte(float value) {
    return static_cast<uint8_t>(static_cast<int32_t>(value * 255.0f) & 0xFF);
}

// The end call of a video that ended by itself, taken from the player first:
// the call may end the player.
void RunEndCall(TMoviePlayer& player) {
    ScriptObject* call = player.finishObject;
    player.finishObject = nullptr;
    if (call == nullptr) return;
    call->Invoke();
    call->Release();
}

// The current frame into the entity's place; a video that has ended makes
// its end call and loses its component, unless the call put another player
// there meanwhile.
void DrawMovie(TEntityRegistry& registry, uint32_t entity, const float* transform, const RColor& color,
               TPassBatch& batch) {
    const RMovie* movie = registry.Find<RMovie>(entity);
    if (movie == nullptr || movie->player == nullptr) return;
    batch.Close();
    TMoviePlayer* player = movie->player;
    const Vec3 at = Matrix3TransformPoint(transform, Vec3{movie->x, movie->y, 1.0f});
    player->SetColor(ChannelByte(color.r), ChannelByte(color.g), ChannelByte(color.b), ChannelByte(color.a));
    const float width = float(player->GetWidth()) * transform[0] * movie->scale;
    const float height = float(player->GetHeight()) * transform[4] * movie->scale;
    if (player->StartInRect(at.x, at.y, width, height)) return;
    RunEndCall(*player);
    const RMovie* still = registry.Find<RMovie>(entity);
    if (still != nullptr && still->player == player) registry.Remove<RMovie>(entity);
}

struct TDrawRoot {
    uint32_t entity;
    float brightness;
    TGScene* scene;
};

void DrawEntity(TEntityRegistry& registry, uint32_t entity, const TDrawRoot& root, TPassBatch& batch) {
    const TTesObjRef object = DataObjectOf(registry, entity);
    TShader** shaderRecord = registry.Find<TShader*>(entity);
    TShader* shader = shaderRecord != nullptr ? *shaderRecord : nullptr;
    if (shader != nullptr) {
        batch.Close();
        RunShaderCallback(*shader, object);
    }
    if (registry.Find<EActive>(entity) == nullptr) return;
    if (registry.Find<RObjBehRender>(entity) != nullptr) {
        batch.Close();
        RenderBehaviours(registry, entity);
    }
    const RColor* colorRecord = registry.Find<RColor>(entity);
    const RTransform* transformRecord = registry.Find<RTransform>(entity);
    if (colorRecord == nullptr || transformRecord == nullptr) return;
    const RColor color = *colorRecord;
    // A copy: drawing may add components and move the records.
    const RTransform transform = *transformRecord;
    uint32_t colour = DrawColour(color, root.brightness);
    const float alpha = color.a;
    const int32_t direction = DirectionOf(registry, entity, object);
    if (registry.Find<RLightmapAffected>(entity) != nullptr && root.scene != nullptr)
        colour = LightColour(registry, entity, object, *root.scene);
    const float* matrix = transform.matrix.data();
    if (TMXRenderer** map = registry.Find<TMXRenderer*>(entity))
        if (*map != nullptr) {
            batch.Close();
            (*map)->Draw(transform);
        }
    DrawMainPicture(registry, entity, matrix, colour, direction, shader, alpha, batch);
    DrawExtraAnimations(registry, entity, matrix, colour, shader, alpha, batch);
    if (const RText* text = registry.Find<RText>(entity))
        if (text->text != nullptr) {
            batch.Close();
            text->text->Render(matrix, alpha);
        }
    if (const RParticles* particles = registry.Find<RParticles>(entity))
        if (particles->node != nullptr) {
            batch.Close();
            particles->node->Render(matrix, object, alpha);
        }
    DrawMovie(registry, entity, matrix, color, batch);
    if (TextScrollPane** pane = registry.Find<TextScrollPane*>(entity))
        if (*pane != nullptr) {
            batch.Close();
            (*pane)->Draw();
        }
    if (entity == root.entity && root.scene != nullptr) {
        batch.Close();
        root.scene->UpdateLightMapAndDrawSavegames(matrix);
    }
}

} // namespace

void DrawSceneEntities(uint32_t root) {
    TEntityRegistry& registry = TEntityRegistry::Get();
    const RBrightness* brightness = registry.Find<RBrightness>(root);
    TGScene** scene = registry.Find<TGScene*>(root);
    const TDrawRoot drawRoot{root, brightness != nullptr ? brightness->value : 1.0f,
                             scene != nullptr ? *scene : nullptr};
    TComponentPool<EParent>* parents = registry.Assure<EParent>();
    TPassBatch batch;
    for (size_t i = parents->Size(); i-- > 0;) {
        if (i >= parents->Size()) continue;
        const uint32_t entity = parents->EntityAt(i);
        const int32_t parent = parents->RecordAt(i).parent;
        if (entity != root && parent != static_cast<int32_t>(root)) continue;
        if (registry.Find<ERenderable>(entity) == nullptr) continue;
        DrawEntity(registry, entity, drawRoot, batch);
    }
    batch.Close();
    if (drawRoot.scene != nullptr) drawRoot.scene->DrawSavegameTitles();
}

void DrawSnoopAnimations() {
    TEntityRegistry& registry = TEntityRegistry::Get();
    TComponentPool<RSnoop>* snoops = registry.Assure<RSnoop>();
    // The markers of a scene fade together and mostly share their frames:
    // one batch for them, not a draw each.
    TPassBatch batch;
    for (size_t i = snoops->Size(); i-- > 0;) {
        if (i >= snoops->Size()) continue;
        const uint32_t entity = snoops->EntityAt(i);
        const RSnoop snoop = snoops->RecordAt(i);
        if (snoop.animation == nullptr || registry.Find<EActive>(entity) == nullptr) continue;
        const RTransform* transform = registry.Find<RTransform>(entity);
        if (transform == nullptr) continue;
        const RTransform copy = *transform;
        snoop.animation->SetPositionAndSize(wxPoint(snoop.x, snoop.y), -1.0f);
        DrawAnimation(*snoop.animation, copy.matrix.data(), kWhite, -1, nullptr, snoop.alpha, batch);
    }
}
