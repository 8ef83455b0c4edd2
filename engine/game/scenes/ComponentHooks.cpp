// The destroy hooks of the components that own or point to something
// outside the registry: each frees, closes or detaches it while the entity's
// other records can still be read. Hooks log nothing.

#include "animation/particles/ParticleNode.h"
#include "game/entities/EPhysicsSystem.h"
#include "game/entities/EntityComponents.h"
#include "game/entities/SceneComponents.h"
#include "game/entities/TEntityRegistry.h"
#include "game/entities/TMXRenderer.h"
#include "game/objects/TCAnimation.h"
#include "game/scenes/SceneSystems.h"
#include "game/scenes/THText.h"
#include "lua/EngineUserdata.h"
#include "lua/LuaApi.h"
#include "lua/LuaFrameCalls.h"
#include "lua/LuaState.h"
#include "lua/ParticleBindings.h"
#include "orlin/codegen/ScriptObjects.h"
#include "sound/TMoviePlayer.h"

namespace {

TEntityRegistry& Registry() {
    return TEntityRegistry::Get();
}

void NothingToConstruct(uint32_t) {}

// The text may have moved on to another entity meanwhile.
void DetachText(uint32_t entity) {
    const RText* record = Registry().Find<RText>(entity);
    if (record == nullptr || record->text == nullptr) return;
    record->text->ClearEntity(int32_t(entity));
}

void DestroyParticles(uint32_t entity) {
    RParticles* record = Registry().Find<RParticles>(entity);
    if (record == nullptr || record->node == nullptr) return;
    ParticleNode* node = record->node;
    record->node = nullptr;
    delete node; // children first, then emitter, texture and buffers
}

void ReleaseSnoop(uint32_t entity) {
    RSnoop* record = Registry().Find<RSnoop>(entity);
    if (record == nullptr || record->animation == nullptr) return;
    TCAnimation* animation = record->animation;
    record->animation = nullptr;
    animation->ReleaseOwner(entity);
}

// A movie ended by its entity's end is no movie that finished: its
// callbacks go unanswered.
void CloseMovie(uint32_t entity) {
    RMovie* record = Registry().Find<RMovie>(entity);
    if (record == nullptr || record->player == nullptr) return;
    TMoviePlayer* player = record->player;
    record->player = nullptr;
    if (player->finishObject != nullptr) player->finishObject->Release();
    player->finishObject = nullptr;
    if (player->finishLuaReference != -1) ReleaseLuaReference(player->finishLuaReference);
    player->finishLuaReference = -1;
    player->Close();
    delete player;
}

void DeleteTileMap(uint32_t entity) {
    TMXRenderer** record = Registry().Find<TMXRenderer*>(entity);
    if (record == nullptr || *record == nullptr) return;
    TMXRenderer* map = *record;
    *record = nullptr;
    delete map;
}

// Scripts may keep the userdata past the entity: it then holds null.
void ForgetParticlesUserdata(uint32_t entity) {
    RParticlesLuaIndex* record = Registry().Find<RParticlesLuaIndex>(entity);
    if (record == nullptr || record->reference == -1) return;
    const int32_t reference = record->reference;
    record->reference = -1;
    lua_State* L = EngineLuaState();
    if (L == nullptr) return;
    lua_rawgeti(L, LUA_REGISTRYINDEX, reference);
    if (ParticleNode** node = TestEngineUserdata<ParticleNode>(L, -1, kParticleUserdata)) *node = nullptr;
    lua_pop(L, 1);
    ReleaseLuaReference(reference);
}

} // namespace

void RegisterComponentHooks() {
    TEntityRegistry& registry = Registry();
    GetPhysicsSystem().GetWorld().SetDebugDraw(&GetPhysicsDebugDrawer());
    registry.SetConstructHook<TTessarlineObject*>(NothingToConstruct);
    registry.SetDestroyHook<EPhysicsBody>(DestroyEntityBody);
    registry.SetDestroyHook<RText>(DetachText);
    registry.SetDestroyHook<RParticles>(DestroyParticles);
    registry.SetDestroyHook<RSnoop>(ReleaseSnoop);
    registry.SetDestroyHook<RMovie>(CloseMovie);
    registry.SetDestroyHook<TMXRenderer*>(DeleteTileMap);
    registry.SetDestroyHook<RParticlesLuaIndex>(ForgetParticlesUserdata);
}
