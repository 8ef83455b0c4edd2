#pragma once

// Where an entity's running animation shows its current frame: what the hit
// test and the scrolling take for the entity's picture.

#include "platform/Geometry.h"

#include <cstdint>

// The rectangle of the current frame of its running animation, or zeros.
TRect GetEntityAnimationRect(uint32_t entity);
