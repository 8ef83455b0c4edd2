#pragma once

// The entity systems' own drawing, beside the scene passes that the scenes
// run over the registry (game/scenes/SceneSystems.h).

// The physics world's shapes, joints and centres of mass.
void DrawPhysicsDebug();
