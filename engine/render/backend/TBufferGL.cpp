/*
 * Wraps one GL buffer object whose binds pass through the shared state cache, so a repeated Bind
 * may cost no driver call.
 */
#include "render/backend/TBufferGL.h"

#include "render/backend/GLStateCache.h"

#include <GL/glew.h>

TBufferGL::TBufferGL(bool indexBuffer) : TBuffer(indexBuffer) {
    glGenBuffers(1, &m_name);
}

TBufferGL::~TBufferGL() {
    GLStateCache().ForgetBuffer(m_name);
    glDeleteBuffers(1, &m_name);
}

void TBufferGL::Bind() {
    if (!GLStateCache().BindBuffer(IsIndexBuffer(), m_name)) return;
    glBindBuffer(IsIndexBuffer() ? GL_ELEMENT_ARRAY_BUFFER : GL_ARRAY_BUFFER, m_name);
}

void TBufferGL::UploadData(int32_t size, const void* data) {
    // glBufferData acts on whatever the target has bound, so this buffer must be bound first.
    Bind();
    const GLenum target = IsIndexBuffer() ? GL_ELEMENT_ARRAY_BUFFER : GL_ARRAY_BUFFER;
    glBufferData(target, size, nullptr, GL_DYNAMIC_DRAW);
    glBufferData(target, size, data, GL_DYNAMIC_DRAW);
}
