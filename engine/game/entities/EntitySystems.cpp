#include "game/entities/EntitySystems.h"

#include "game/entities/EPhysicsSystem.h"
#include "game/entities/EntityComponents.h"
#include "game/entities/TEntityRegistry.h"

void SetUpEntityRegistry() {
    TEntityRegistry::Get().SetDestroyHook<EPhysicsBody>(DestroyEntityBody);
    GetPhysicsSystem().GetWorld().SetDebugDraw(&GetPhysicsDebugDrawer());
}

void DrawPhysicsDebug() {
    GetPhysicsSystem().GetWorld().DebugDraw();
}
