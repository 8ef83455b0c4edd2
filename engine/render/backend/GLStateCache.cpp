/*
 * Unit selection and texture binds ask one shared TStateCache first and reach the driver only when
 * it answers true; deletion clears the cache entry first, because GL may give a freed name to a
 * new texture.
 */
#include "render/backend/GLStateCache.h"

#include <GL/glew.h>

TStateCache& GLStateCache() {
    static TStateCache cache;
    return cache;
}

void GLSelectUnit(int32_t unit) {
    if (GLStateCache().SelectUnit(unit)) glActiveTexture(GLenum(GL_TEXTURE0 + unit));
}

void GLBindTexture(uint32_t texture) {
    if (GLStateCache().BindTexture(texture)) glBindTexture(GL_TEXTURE_2D, texture);
}

uint32_t GLGenerateTexture() {
    GLuint name = 0;
    glGenTextures(1, &name);
    return name;
}

void GLDeleteTexture(uint32_t texture) {
    GLStateCache().ForgetTexture(texture);
    glDeleteTextures(1, &texture);
}

void GLBindTextureOnUnit(int32_t unit, uint32_t texture) {
    GLSelectUnit(unit);
    GLBindTexture(texture);
}
