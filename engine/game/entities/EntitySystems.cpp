/*
 * Connects the registry to the cleanup of physics bodies and particle systems, and the physics
 * world to its debug drawer. SetUpEntityRegistry has to run before DrawPhysicsDebug, because a
 * world without a drawer draws nothing.
 */
#include "game/entities/EntitySystems.h"

#include "animation/particles/ParticleNode.h"
#include "game/entities/EPhysicsSystem.h"
#include "game/entities/EntityComponents.h"
#include "game/entities/TEntityRegistry.h"

namespace {

// The component owns its particle system.
void DestroyEntityParticles(uint32_t entity) {
    // The entity must still hold its RParticles record here.
    RParticles* particles = TEntityRegistry::Get().Find<RParticles>(entity);
    delete particles->node;
    particles->node = nullptr;
}

} // namespace

void SetUpEntityRegistry() {
    TEntityRegistry::Get().SetDestroyHook<EPhysicsBody>(DestroyEntityBody);
    TEntityRegistry::Get().SetDestroyHook<RParticles>(DestroyEntityParticles);
    GetPhysicsSystem().GetWorld().SetDebugDraw(&GetPhysicsDebugDrawer());
}

void DrawPhysicsDebug() {
    GetPhysicsSystem().GetWorld().DebugDraw();
}
