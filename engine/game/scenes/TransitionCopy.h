#pragma once

// The stand-in of a character's entity while a scene change carries it to
// the new scene: the outgoing scene keeps drawing the copy (its place in the
// tree, colour, transform and the frame it showed) until the change is over.

#include <cstdint>

// The new copy; the source must have EParent, RColor and RTransform.
uint32_t CopyEntityForTransition(uint32_t source);
// Lets go of the copy's animation and destroys it; kNoEntity is ignored.
void DestroyTransitionCopy(uint32_t copy);
