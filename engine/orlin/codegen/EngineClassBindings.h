#pragma once

// The engine-object and event classes of the engine API whose members
// scripts name: the movie and its callback and the input events the
// behaviours receive (the physics classes: PhysicsClassBindings.h).

#include "orlin/codegen/NativeBindings.h"

#include <span>

std::span<const NativeClassInfo> EngineClassEntries();
