#pragma once

// The script behaviours of the entity the mouse leaves (kind 1) and of the
// one it enters (kind 0) are told, with the mouse position: those of a
// scene object, a button or a character on that entity. One behaviour that
// fails does not keep the next from its call.

#include <cstdint>

void NotifyButtonHover(int32_t kind, int32_t entity);
void NotifyObjectHover(int32_t kind, int32_t entity);
void NotifyCharacterHover(int32_t kind, int32_t entity);
// The three in the order the click road tells them.
void NotifyHover(int32_t kind, int32_t entity);
