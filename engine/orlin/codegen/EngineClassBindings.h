#pragma once

// The engine-object, event and physics classes of the engine API whose
// members scripts name: the movie and its callback, the input events the
// behaviours receive, the physics world's
// instance and the mouse joint's definition laid out as the physics
// library's own.

#include "orlin/codegen/NativeBindings.h"

#include <span>

std::span<const NativeClassEntry> EngineClassEntries();
