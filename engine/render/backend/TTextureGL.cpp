/*
 * Creates, fills and configures one OpenGL 2D texture. Create, CreateFloat or the adopting
 * constructor records the name, size and format, and the upload methods later pick their pixel
 * format from those fields. Methods that set parameters or pixels bind the texture first, because
 * the glTex calls act on whatever is bound. Uploads write level 0 alone, so GenerateMipmaps
 * belongs after them.
 */
#include "render/backend/TTextureGL.h"

#include "render/backend/GLStateCache.h"

#include <GL/glew.h>

// The object owns the name from here on and its destructor deletes it, so the caller must not.
// Both format flags stay false, which sends uploads down the unsigned byte path.
TTextureGL::TTextureGL(int32_t name, int32_t width, int32_t height, int32_t bytesPerTexel)
    : m_name(name), m_bytesPerTexel(bytesPerTexel) {
    m_width = width;
    m_height = height;
}

TTextureGL::~TTextureGL() {
    // -1 marks an object that never got a texture, so there is nothing to delete.
    if (m_name == -1) return;
    GLDeleteTexture(GLuint(m_name));
}

void TTextureGL::Create(bool nearestMin, bool nearestMag, bool anisotropic, bool compressed,
                        int32_t bytesPerTexel, int32_t width, int32_t height) {
    m_compressed = compressed;
    m_bytesPerTexel = bytesPerTexel;
    m_width = width;
    m_height = height;
    m_name = int32_t(GLGenerateTexture());
    GLBindTextureOnUnit(0, GLuint(m_name));
    GLint minFilter = nearestMin ? GL_NEAREST : GL_LINEAR;
    GLint magFilter = nearestMag ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (anisotropic) {
        GLfloat most = 1.0f;
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &most);
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, most);
        // This filter samples mipmap levels, so the texture stays incomplete until GenerateMipmaps
        // has built them.
        minFilter = GL_LINEAR_MIPMAP_LINEAR;
        magFilter = GL_LINEAR;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
    if (compressed) return;
    const GLenum format = bytesPerTexel == 4 ? GL_RGBA : GL_RGB;
    // A null pointer reserves storage with undefined contents. UploadRect relies on it, as
    // glTexSubImage2D can only write into an existing level.
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), width, height, 0, format, GL_UNSIGNED_BYTE, nullptr);
}

void TTextureGL::CreateFloat(int32_t width, int32_t height) {
    m_width = width;
    m_height = height;
    m_name = int32_t(GLGenerateTexture());
    GLBindTexture(GLuint(m_name));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_FLOAT, nullptr);
    m_bytesPerTexel = 4;
    // Makes Upload read four floats, 16 bytes, per texel.
    m_float = true;
}

void TTextureGL::Bind(int32_t unit) {
    GLBindTextureOnUnit(unit, GLuint(m_name));
}

void TTextureGL::Upload(const void* pixels) {
    GLBindTextureOnUnit(0, GLuint(m_name));
    if (m_float) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, m_width, m_height, 0, GL_RGBA, GL_FLOAT, pixels);
        return;
    }
    const GLenum format = m_bytesPerTexel == 3 ? GL_RGB : GL_RGBA;
    // Respecifies the whole level at the recorded size, so pixels must cover it: 64 × 32 RGBA
    // texels take 64 · 32 · 4 = 8192 bytes.
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), m_width, m_height, 0, format, GL_UNSIGNED_BYTE, pixels);
}

void TTextureGL::SetSampling(bool nearest, int32_t wrapMode, float r, float g, float b, float a) {
    GLBindTexture(GLuint(m_name));
    const GLint filter = nearest ? GL_NEAREST : GL_LINEAR;
    // Neither choice reads mipmaps, so calling this after GenerateMipmaps or SetMipmapFilter turns
    // mipmapping off.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    GLint wrap = GL_CLAMP_TO_EDGE;
    if (wrapMode == kWrapRepeat) wrap = GL_REPEAT;
    if (wrapMode == kWrapClampToBorder) {
        wrap = GL_CLAMP_TO_BORDER;
        // The colour matters in this mode alone; the other modes ignore r, g, b and a.
        const GLfloat border[4] = {r, g, b, a};
        glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

void TTextureGL::UploadRect(int32_t x, int32_t y, int32_t width, int32_t height, const void* pixels) {
    GLBindTextureOnUnit(0, GLuint(m_name));
    if (m_compressed) {
        // DXT5 packs 4 × 4 texels into 16 bytes, one byte per texel. With sides that are multiples
        // of 4 the size is therefore width · height: 256 × 128 gives 64 · 32 blocks of 16 bytes,
        // 32768.
        glCompressedTexImage2D(GL_TEXTURE_2D, 0, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, width, height, 0,
                               width * height, pixels);
        return;
    }
    const GLenum format = m_bytesPerTexel == 3 ? GL_RGB : GL_RGBA;
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, format, GL_UNSIGNED_BYTE, pixels);
}

void TTextureGL::SetMipmapFilter(bool nearestMip) {
    glEnable(GL_TEXTURE_2D);
    GLBindTexture(GLuint(m_name));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    nearestMip ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
}

void TTextureGL::GenerateMipmaps() {
    GLBindTextureOnUnit(0, GLuint(m_name));
    glGenerateMipmap(GL_TEXTURE_2D);
    // Replaces the minification filter set earlier, so SetMipmapFilter(true) has to follow this
    // call to last.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
}
