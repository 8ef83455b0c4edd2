#pragma once

// The OpenGL back end's process-wide state cache and the texture binds that
// go through it. Internal to the OpenGL back end; main thread only.

#include "render/backend/TStateCache.h"

#include <cstdint>

TStateCache& GLStateCache();

// glActiveTexture unless the unit is active already.
void GLSelectUnit(int32_t unit);
// glBindTexture(GL_TEXTURE_2D) on the active unit, skipped only on unit 0
// when the texture is bound there already.
void GLBindTexture(uint32_t texture);
void GLBindTextureOnUnit(int32_t unit, uint32_t texture);

uint32_t GLGenerateTexture();
// Forgets it in the cache too.
void GLDeleteTexture(uint32_t texture);
