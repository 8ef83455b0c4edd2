// What the destroy hooks free, close or detach when an entity goes: bodies
// (after the step when the world is stepping), texts, particle systems and
// the script handles to them, movies, tile maps.

#include "game/entities/tests/EntityScope.h"

#include "animation/particles/ParticleNode.h"
#include "game/entities/EPhysicsSystem.h"
#include "game/entities/EntityEvents.h"
#include "game/entities/SceneComponents.h"
#include "game/entities/TMXRenderer.h"
#include "game/scenes/SceneSystems.h"
#include "game/scenes/THText.h"
#include "lua/EngineUserdata.h"
#include "lua/LuaApi.h"
#include "lua/LuaState.h"
#include "lua/ParticleBindings.h"
#include "orlin/codegen/ScriptObjects.h"
#include "sound/TMoviePlayer.h"

#include <gtest/gtest.h>

namespace {

// Carries the entity into the contact callback and brings back what the callback saw: whether the
// world was locked, and how many bodies it held right after the destruction.
struct Destroyer {
    uint32_t entity = TEntityRegistry::kNoEntity;
    bool lockedWhenDestroyed = false;
    int32 bodiesRightAfter = 0;
};

void DestroyOnContact(void* object, b2Contact*) {
    Destroyer& destroyer = *static_cast<Destroyer*>(object);
    // Contacts may be reported again after the first; kNoEntity marks the work as done, so the
    // entity is destroyed once.
    if (destroyer.entity == TEntityRegistry::kNoEntity) return;
    b2World& world = GetPhysicsSystem().GetWorld();
    destroyer.lockedWhenDestroyed = world.IsLocked();
    TEntityRegistry::Get().Destroy(destroyer.entity);
    destroyer.entity = TEntityRegistry::kNoEntity;
    // Read while still inside the callback, so it shows whether the body went at once or was put
    // off.
    destroyer.bodiesRightAfter = world.GetBodyCount();
}

class ComponentHooksTest : public testing::Test {
protected:
    void SetUp() override {
        RegisterComponentHooks();
        // The physics system is shared by the tests, so its clock is set back before each.
        GetPhysicsSystem().ResetClock();
    }

    b2Body* AddBox(uint32_t entity, float y, b2BodyType type) {
        b2BodyDef definition;
        definition.type = type;
        definition.position.Set(0, y);
        // The body carries its entity's id, the way back from a Box2D body to the entity.
        definition.userData.pointer = entity;
        b2Body* body = GetPhysicsSystem().GetWorld().CreateBody(&definition);
        b2PolygonShape box;
        // SetAsBox takes half the width and height, so the box measures 1 by 1.
        box.SetAsBox(0.5f, 0.5f);
        body->CreateFixture(&box, 1.0f);
        TEntityRegistry::Get().Emplace(entity, EPhysicsBody{body});
        return body;
    }

    EntityScope scope;
};

TEST_F(ComponentHooksTest, BodyDestroyedInsideTheStepGoesRightAfterIt) {
    TEntityRegistry& registry = TEntityRegistry::Get();
    const uint32_t ground = scope.Make();
    AddBox(ground, 3.0f, b2_staticBody);
    // Created in the registry directly, not through the scope, because the test itself destroys
    // it.
    const uint32_t ball = registry.Create();
    // The centres lie 0.8 apart and the boxes are 1 high, so they overlap by 0.2 from the start
    // and the contact does not depend on a fall.
    AddBox(ball, 2.2f, b2_dynamicBody);
    Destroyer destroyer{ball};
    registry.SetComponentPointer<TContactBeginEvent>(ClassIndex<Destroyer>(), DestroyOnContact);
    // The callback is registered for the Destroyer class; attaching the object gives the ball the
    // instance that the callback receives as its first argument.
    registry.AttachObject(ball, ClassIndex<Destroyer>(), &destroyer);
    const int32 before = GetPhysicsSystem().GetWorld().GetBodyCount();
    // Stops as soon as the callback has run. The limit of 20 updates turns a missing contact into
    // the failed assert below.
    for (int32_t i = 0; i < 20 && destroyer.entity != TEntityRegistry::kNoEntity; ++i)
        UpdateSceneEntities(20, nullptr);
    ASSERT_EQ(destroyer.entity, TEntityRegistry::kNoEntity) << "no contact";
    EXPECT_TRUE(destroyer.lockedWhenDestroyed);
    // Box2D does not destroy bodies in a locked world, so inside the step the count is unchanged.
    // It drops by one, and the deferred list is empty, once the update returns.
    EXPECT_EQ(destroyer.bodiesRightAfter, before) << "destroyed inside the step";
    EXPECT_EQ(GetPhysicsSystem().GetWorld().GetBodyCount(), before - 1);
    EXPECT_TRUE(DeferredBodies().empty());
}

TEST_F(ComponentHooksTest, BodyDestroyedOutsideTheStepGoesAtOnce) {
    TEntityRegistry& registry = TEntityRegistry::Get();
    const uint32_t entity = registry.Create();
    AddBox(entity, 0.0f, b2_dynamicBody);
    const int32 before = GetPhysicsSystem().GetWorld().GetBodyCount();
    registry.Destroy(entity);
    // The world is not locked here, so the count falls within Destroy itself and no later step is
    // needed.
    EXPECT_EQ(GetPhysicsSystem().GetWorld().GetBodyCount(), before - 1);
    EXPECT_TRUE(DeferredBodies().empty());
}

TEST_F(ComponentHooksTest, TextLetsGoOnlyOfItsOwnEntity) {
    TEntityRegistry& registry = TEntityRegistry::Get();
    // The text lives on the stack, so the hook may only detach it from its entity and must not
    // delete it.
    THText text{TTesObjRef(), TTesObjRef()};
    const uint32_t first = registry.Create(), second = registry.Create();
    registry.Emplace(first, RText{&text});
    registry.Emplace(second, RText{&text});
    // Both entities refer to the text, but it names the second as its own. Destroying the first
    // must leave that alone, or the text would read -1 while still in use.
    text.SetEntity(int32_t(second));
    registry.Destroy(first);
    EXPECT_EQ(text.GetEntity(), int32_t(second)) << "the text belongs to another entity now";
    registry.Destroy(second);
    EXPECT_EQ(text.GetEntity(), -1);
}

// A script's handle to a particle system outlives the entity with a null
// pointer; the registry no longer holds it.
TEST_F(ComponentHooksTest, ScriptHandleOfParticlesSeesNullAfterTheEntity) {
    lua_State* L = luaL_newstate();
    SetEngineLuaState(L);
    RegisterParticleType(L);
    TEntityRegistry& registry = TEntityRegistry::Get();
    const uint32_t entity = registry.Create();
    auto* node = new ParticleNode;
    registry.Emplace(entity, RParticles{node});
    ParticleNode** handle = NewEngineUserdata<ParticleNode>(L, kParticleUserdata, 1);
    *handle = node;
    // A second reference to the same userdata: luaL_ref takes the one on the stack, and the global
    // keeps the handle alive after the registry has let go of it.
    lua_pushvalue(L, -1);
    lua_setglobal(L, "held");
    const int32_t reference = luaL_ref(L, LUA_REGISTRYINDEX);
    registry.Emplace(entity, RParticlesLuaIndex{reference});
    registry.Destroy(entity);
    lua_getglobal(L, "held");
    ParticleNode** held = TestEngineUserdata<ParticleNode>(L, -1, kParticleUserdata);
    ASSERT_NE(held, nullptr);
    // The script still has a valid userdata, but the pointer inside it was set to null, so it does
    // not lead to the freed node.
    EXPECT_EQ(*held, nullptr);
    lua_pop(L, 1);
    lua_rawgeti(L, LUA_REGISTRYINDEX, reference);
    // A slot freed by luaL_unref may hold a number of Lua's free list instead of nil, so the check
    // asks for a userdata.
    EXPECT_FALSE(lua_isuserdata(L, -1)) << "the registry still holds the handle";
    lua_pop(L, 1);
    // Taken from the engine before the state is closed, so that nothing goes on using it.
    SetEngineLuaState(nullptr);
    lua_close(L);
}

// Reports through references to the test's locals, so both the calls and the destruction can be
// read after the object is gone. The locals must outlive it.
struct FinishCall : ScriptObject {
    explicit FinishCall(int32_t& calls, bool& gone) : calls(calls), gone(gone) {}
    ~FinishCall() override { gone = true; }
    void Invoke() override { ++calls; }
    int32_t& calls;
    bool& gone;
};

TEST_F(ComponentHooksTest, PlayingMovieClosesWithoutItsFinishCallbacks) {
    lua_State* L = luaL_newstate();
    SetEngineLuaState(L);
    // The chunk leaves its function on the stack, where luaL_ref picks it up; the counter is a
    // global, so it can be read without the function.
    luaL_dostring(L, "finished = 0; return function() finished = finished + 1 end");
    const int32_t reference = luaL_ref(L, LUA_REGISTRYINDEX);
    int32_t calls = 0;
    bool gone = false;
    auto* player = new TMoviePlayer;
    ASSERT_TRUE(player->Open("video.ogv"));
    player->finishObject = new FinishCall(calls, gone);
    player->finishLuaReference = reference;
    TEntityRegistry& registry = TEntityRegistry::Get();
    const uint32_t entity = registry.Create();
    registry.Emplace(entity, RMovie{player});
    // Closing a movie this way is not its finish: both callbacks are released, and neither the
    // script object nor the Lua function is called.
    registry.Destroy(entity);
    EXPECT_TRUE(gone) << "the script object keeps its reference";
    EXPECT_EQ(calls, 0);
    lua_getglobal(L, "finished");
    EXPECT_EQ(lua_tointeger(L, -1), 0);
    lua_pop(L, 1);
    lua_rawgeti(L, LUA_REGISTRYINDEX, reference);
    EXPECT_FALSE(lua_isfunction(L, -1)) << "the registry still holds the callback";
    lua_pop(L, 1);
    SetEngineLuaState(nullptr);
    lua_close(L);
}

// The leak check of the sanitizer build sees what a hook fails to free.
TEST_F(ComponentHooksTest, TileMapAndParticlesGoWithTheirEntity) {
    TEntityRegistry& registry = TEntityRegistry::Get();
    const uint32_t entity = registry.Create();
    auto* map = new TMXRenderer;
    // The map and the particle node each get a child, so freeing only the outer object would leave
    // something behind.
    map->layers.push_back(std::make_unique<TMXLayer>());
    registry.Emplace<TMXRenderer*>(entity, map);
    auto* node = new ParticleNode;
    node->children.push_back(std::make_unique<ParticleNode>());
    registry.Emplace(entity, RParticles{node});
    registry.Destroy(entity);
    EXPECT_EQ(registry.Find<TMXRenderer*>(entity), nullptr);
}

TEST_F(ComponentHooksTest, SnoopWithoutAnimationIsRemovedQuietly) {
    TEntityRegistry& registry = TEntityRegistry::Get();
    const uint32_t entity = registry.Create();
    registry.Emplace(entity, RSnoop{});
    // The default RSnoop has no animation to detach. Remove runs the hook while the entity lives
    // on, and Destroy then meets an entity without the component.
    EXPECT_TRUE(registry.Remove<RSnoop>(entity));
    registry.Destroy(entity);
}

} // namespace
