#include "game/entities/EntitySystems.h"

#include "game/entities/EPhysicsSystem.h"
#include "game/entities/EntityComponents.h"
#include "game/entities/TEntityRegistry.h"

void DrawPhysicsDebug() {
    GetPhysicsSystem().GetWorld().DebugDraw();
}
