#include "game/entities/EntitySystems.h"

void SetUpEntityRegistry() {}

void UpdateEntitySystems(int32_t, const wxPoint&) {}

void DrawSceneEntities(uint32_t) {}

void DrawSnoopEntities() {}

void DrawPhysicsDebug() {}
