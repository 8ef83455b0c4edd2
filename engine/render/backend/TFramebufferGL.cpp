/*
 * Builds off-screen GL targets from textures and a framebuffer object, and draws to, samples,
 * copies and reads them back. Create or CreateMultisampled makes the objects and checks
 * completeness; Bind then directs drawing here and records the target in m_graphics. GL names are
 * held as int32_t with -1 for none, which lets the destructor and TakeColorTexture agree on what
 * is left to delete. Two-dimensional textures bind through the shared cache, while framebuffer and
 * multisample binds call GL directly.
 */
#include "render/backend/TFramebufferGL.h"

#include "platform/Log.h"
#include "render/backend/GLStateCache.h"
#include "render/backend/TGraphicsSubSystem.h"
#include "render/backend/TTextureGL.h"

#include <GL/glew.h>

namespace {

// Takes the name by reference and resets it to -1, so a second call does nothing. Going through
// GLDeleteTexture keeps the cache from holding a name GL may reuse.
void DeleteTexture(int32_t& name) {
    if (name == -1) return;
    GLDeleteTexture(GLuint(name));
    name = -1;
}

void LogFramebufferError(const wchar_t* message) {
    if (GetLogLevel() >= 0) Log(0, message);
}

// Judges the framebuffer bound at the moment, so callers run it while theirs is still bound. For a
// multisampled target both attachment errors fall through to the general message.
bool CheckStatus(bool multisampled) {
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) return true;
    if (status == GL_FRAMEBUFFER_UNSUPPORTED)
        LogFramebufferError(L"OpenGL init: Framebuffer unsupported.");
    else if (!multisampled && status == GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT)
        LogFramebufferError(L"OpenGL init: Incomplete attachment.");
    else if (!multisampled && status == GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT)
        LogFramebufferError(L"OpenGL init: Missing attachment.");
    else
        LogFramebufferError(L"OpenGL init: invalid Framebuffer.");
    return false;
}

// Acts on the texture bound to the active unit, so the bind comes first. The minifying filter has
// to be set: GL's default expects mipmaps, and a texture with only level 0 would be incomplete.
void ClampedFilter(bool nearest) {
    const GLint filter = nearest ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

} // namespace

TFramebufferGL::~TFramebufferGL() {
    if (m_graphics.GetRenderTarget() == this) m_graphics.SetRenderTarget(nullptr);
    DeleteObjects();
}

void TFramebufferGL::DeleteObjects() {
    if (m_framebuffer != -1) {
        const GLuint framebuffer = GLuint(m_framebuffer);
        glDeleteFramebuffers(1, &framebuffer);
        m_framebuffer = -1;
    }
    DeleteTexture(m_colorTexture);
    DeleteTexture(m_depthTexture);
    DeleteTexture(m_depthStencilTexture);
}

int32_t TFramebufferGL::MakeDepthTexture(uint32_t internalFormat, uint32_t format, uint32_t type) {
    const GLuint texture = GLGenerateTexture();
    GLBindTexture(texture);
    ClampedFilter(true);
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(internalFormat), m_width, m_height, 0, format, type, nullptr);
    return int32_t(texture);
}

bool TFramebufferGL::Create(bool nearest, bool depth, bool depthStencil, int32_t width, int32_t height,
                            bool integerFormat) {
    m_width = width;
    m_height = height;
    m_integerFormat = integerFormat;
    const GLuint color = GLGenerateTexture();
    m_colorTexture = int32_t(color);
    GLBindTexture(color);
    ClampedFilter(nearest);
    // Integer textures need their own pixel format and cannot be filtered linearly, so a caller
    // who wants to sample one passes nearest.
    if (integerFormat)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32UI, width, height, 0, GL_RGBA_INTEGER, GL_UNSIGNED_INT,
                     nullptr);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    // Stored before the status check, so a target that fails it still frees its objects on
    // destruction.
    m_framebuffer = int32_t(framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    if (depthStencil) {
        m_depthStencilTexture = MakeDepthTexture(GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D,
                               GLuint(m_depthStencilTexture), 0);
    } else if (depth) {
        m_depthTexture = MakeDepthTexture(GL_DEPTH_COMPONENT, GL_DEPTH_COMPONENT, GL_FLOAT);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, GLuint(m_depthTexture), 0);
    }
    return CheckStatus(false);
}

bool TFramebufferGL::CreateMultisampled(bool /*nearest*/, bool depth, int32_t width, int32_t height) {
    m_width = width;
    m_height = height;
    // Drops the objects of an earlier call, which is what lets this one resize; on a fresh target
    // the names are -1 and nothing happens.
    DeleteObjects();
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    m_framebuffer = int32_t(framebuffer);
    const GLuint color = GLGenerateTexture();
    m_colorTexture = int32_t(color);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, color);
    glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, 4, GL_RGBA8, width, height, GL_FALSE);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D_MULTISAMPLE, color, 0);
    if (depth) {
        const GLuint depthTexture = GLGenerateTexture();
        m_depthTexture = int32_t(depthTexture);
        glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, depthTexture);
        glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, 4, GL_DEPTH_COMPONENT, width, height, GL_FALSE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D_MULTISAMPLE, depthTexture,
                               0);
    }
    return CheckStatus(true);
}

void TFramebufferGL::Bind() {
    m_graphics.SetRenderTarget(this);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(m_framebuffer));
    glViewport(0, 0, m_width, m_height);
}

void TFramebufferGL::BindColorTexture(int32_t unit) {
    GLBindTextureOnUnit(unit, GLuint(m_colorTexture));
}

void TFramebufferGL::BindDepthTexture(int32_t unit) {
    GLBindTextureOnUnit(unit, GLuint(m_depthTexture));
}

void TFramebufferGL::BlitTo(TFramebuffer* other) {
    // The cast is unchecked: other must be a TFramebufferGL and not null. Both rectangles have
    // this target's size, since a multisample resolve cannot scale. The two bindings stay changed
    // and m_graphics is not told, so bind a target before drawing again.
    auto* target = static_cast<TFramebufferGL*>(other);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(m_framebuffer));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(target->m_framebuffer));
    glBlitFramebuffer(0, 0, m_width, m_height, 0, 0, m_width, m_height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
}

void TFramebufferGL::GenerateMipmaps() {
    GLBindTexture(GLuint(m_colorTexture));
    // The filter stays on the texture, and the smaller levels keep the content of this moment
    // until the next call.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glGenerateMipmap(GL_TEXTURE_2D);
}

void TFramebufferGL::ReadRect(void* buffer, int32_t x, int32_t y, int32_t width, int32_t height,
                              uint32_t format, uint32_t type) {
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(m_framebuffer));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, format, type, buffer);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(previous));
}

void TFramebufferGL::ReadPixels(uint8_t* buffer) {
    ReadRect(buffer, 0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE);
}

void TFramebufferGL::ReadPixelsRect(void* buffer, int32_t x, int32_t y, int32_t width, int32_t height) {
    // An integer pixel takes 16 bytes and a plain one 4, so a 10 by 10 rectangle needs 1600 or 400
    // bytes in buffer.
    if (m_integerFormat)
        ReadRect(buffer, x, y, width, height, GL_RGBA_INTEGER, GL_UNSIGNED_INT);
    else
        ReadRect(buffer, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE);
}

TTexture* TFramebufferGL::TakeColorTexture() {
    auto* texture = new TTextureGL(m_colorTexture, m_width, m_height, 4);
    // With -1 here DeleteObjects skips the texture, so destroying this target leaves it alive.
    m_colorTexture = -1;
    return texture;
}
