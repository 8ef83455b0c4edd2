// The physics system's step of a frame against bare Box2D stepping the same
// world: 500 dynamic boxes of their own entities (with data objects the poses
// are written into) falling onto a floor, 50 frames of 20 ms (one fixed step
// each). The subject does what the scene update does each frame: the update
// and fixed-update events, the step, the interpolation and the write-back of
// every pose; the baseline steps the world and clears its forces. Goal: at
// most 1.2.

#include "PairedBench.h"

#include "data/schema/GameTables.h"
#include "data/schema/TTessarlineGame.h"
#include "game/entities/EPhysicsSystem.h"
#include "game/entities/EntityComponents.h"
#include "game/entities/TEntityRegistry.h"
#include "game/scenes/SceneSystems.h"
#include "platform/Log.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kBodies = 500;
constexpr int kFrames = 50;

struct FallingBoxes {
    TTessarlineGame root;
    std::vector<uint32_t> entities;

    // The boxes stand in a grid above a static floor, each body of an entity
    // that has its data object.
    void Build() {
        RegisterComponentHooks();
        TEntityRegistry& registry = TEntityRegistry::Get();
        b2World& world = GetPhysicsSystem().GetWorld();
        b2BodyDef floorDefinition;
        floorDefinition.position.Set(10.0f, 30.0f);
        b2Body* floor = world.CreateBody(&floorDefinition);
        b2PolygonShape floorShape;
        floorShape.SetAsBox(40.0f, 0.5f);
        floor->CreateFixture(&floorShape, 0.0f);
        for (int i = 0; i < kBodies; ++i) {
            const uint32_t entity = registry.Create();
            b2BodyDef definition;
            definition.type = b2_dynamicBody;
            definition.position.Set(float(i % 25) * 0.8f, float(i / 25) * 0.8f);
            definition.userData.pointer = entity;
            b2Body* body = world.CreateBody(&definition);
            b2PolygonShape box;
            box.SetAsBox(0.3f, 0.3f);
            body->CreateFixture(&box, 1.0f);
            TTesObjRef object = root.CreateObject(eObjects, TTesObjRef(), -1, true);
            registry.Emplace<TTessarlineObject*>(entity, object.Get());
            registry.Emplace(entity, EPhysicsBody{body, definition.position.x, definition.position.y,
                                                  definition.position.x, definition.position.y, 0, 0});
            entities.push_back(entity);
        }
    }

    // Back to the grid, at rest, so both sides simulate the same fall.
    void Reset() {
        GetPhysicsSystem().ResetClock();
        for (size_t i = 0; i < entities.size(); ++i) {
            b2Body* body = GetEntityBody(entities[i]);
            body->SetTransform(b2Vec2(float(i % 25) * 0.8f, float(i / 25) * 0.8f), 0.0f);
            body->SetLinearVelocity(b2Vec2(0, 0));
            body->SetAngularVelocity(0);
        }
    }

    ~FallingBoxes() {
        for (uint32_t entity : entities)
            TEntityRegistry::Get().Destroy(entity);
        b2World& world = GetPhysicsSystem().GetWorld();
        while (world.GetBodyList() != nullptr)
            world.DestroyBody(world.GetBodyList());
    }

    bool Fell() const { return GetEntityBody(entities.front())->GetPosition().y > 0.5f; }
};

void BM_PhysicsStepAgainstBareBox2D(benchmark::State& state) {
    SetLogLevel(-1);
    FallingBoxes boxes;
    boxes.Build();
    auto reset = [&] { boxes.Reset(); };
    auto fell = [&] { return boxes.Fell(); };
    for (auto _ : state) {
        ComparePaired(state, "physics system / bare Box2D",
                      {"physics system",
                       [&] {
                           for (int f = 0; f < kFrames; ++f)
                               GetPhysicsSystem().Update(0.02f);
                           return true;
                       },
                       reset, fell},
                      {"bare Box2D",
                       [&] {
                           b2World& world = GetPhysicsSystem().GetWorld();
                           for (int f = 0; f < kFrames; ++f) {
                               world.Step(EPhysicsSystem::kStep, 8, 3);
                               world.ClearForces();
                           }
                           return true;
                       },
                       reset, fell});
    }
    SetLogLevel(3);
}
BENCHMARK(BM_PhysicsStepAgainstBareBox2D)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
