/*
 * Carries out the TGraphicsSubSystem interface with OpenGL calls on the current context. Init
 * comes first, since GLEW must load the newer entry points before they can be called. Vertex
 * attributes go through m_arrays, which reports what to enable and point to a GLVertexArraySink;
 * triangle draws apply recorded attributes before drawing. Each draw ends in CountDraw, which may
 * flush a group of draws early, and presenting restarts that count. Clear colour and blend factors
 * are stored as they are set.
 */
#include "render/backend/TGraphicsSubSystemGL.h"

#include "platform/Log.h"
#include "platform/wxString.h"
#include "render/backend/GLShader.h"
#include "render/backend/GLStateCache.h"
#include "render/backend/TBufferGL.h"
#include "render/backend/TFramebufferGL.h"
#include "render/backend/TTextureGL.h"

#include <GL/glew.h>
#include <GL/glxew.h>
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Turns the decisions of m_arrays into GL calls. It has no state of its own, so the callers make
// one on the stack each time.
class GLVertexArraySink : public TVertexArraySink {
public:
    void EnableArray(int32_t index) override { glEnableVertexAttribArray(GLuint(index)); }
    void DisableArray(int32_t index) override { glDisableVertexAttribArray(GLuint(index)); }
    void AttributePointer(const TVertexAttribute& a, bool isFloat) override {
        // With a vertex buffer bound, GL reads the pointer argument as a byte offset into that
        // buffer, hence the cast. GL_FALSE passes bytes on unscaled: 255 reaches the shader as
        // 255.0, not 1.0.
        glVertexAttribPointer(GLuint(a.index), a.components, isFloat ? GL_FLOAT : GL_UNSIGNED_BYTE, GL_FALSE,
                              a.stride, reinterpret_cast<const void*>(intptr_t(a.offset)));
    }
};

const char* GLText(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    // glGetString gives null on an error, and building a std::string from null is undefined.
    return text != nullptr ? text : "";
}

void LogInitError(const wxString& message) {
    if (GetLogLevel() >= 0) Log(0, L"%s", message.wc_str());
}

// Turns an index position into the byte offset glDrawElements expects, at 4 bytes an index: first
// 6 gives 24. Widening before the multiplication keeps large positions from overflowing 32 bits on
// a 64-bit build.
const void* IndexOffset(int32_t first) {
    return reinterpret_cast<const void*>(intptr_t(first) * 4);
}

} // namespace

// kBlendZero has no case of its own: it reaches the default along with 0 and unknown codes.
uint32_t GLBlendFactor(int32_t code) {
    switch (code) {
    case kBlendOne:
        return GL_ONE;
    case kBlendSrcColor:
        return GL_SRC_COLOR;
    case kBlendOneMinusSrcColor:
        return GL_ONE_MINUS_SRC_COLOR;
    case kBlendSrcAlpha:
        return GL_SRC_ALPHA;
    case kBlendOneMinusSrcAlpha:
        return GL_ONE_MINUS_SRC_ALPHA;
    case kBlendDstAlpha:
        return GL_DST_ALPHA;
    case kBlendOneMinusDstAlpha:
        return GL_ONE_MINUS_DST_ALPHA;
    case kBlendDstColor:
        return GL_DST_COLOR;
    case kBlendOneMinusDstColor:
        return GL_ONE_MINUS_DST_COLOR;
    case kBlendSrcAlphaSaturate:
        return GL_SRC_ALPHA_SATURATE;
    default:
        return GL_ZERO;
    }
}

TFramebuffer* TGraphicsSubSystemGL::CreateFramebuffer() {
    return new TFramebufferGL(*this);
}

TTexture* TGraphicsSubSystemGL::CreateTexture() {
    return new TTextureGL();
}

TShader* TGraphicsSubSystemGL::CreateShader() {
    return new GLShader();
}

TBuffer* TGraphicsSubSystemGL::CreateBuffer(bool indexBuffer, bool /*dynamic*/, int32_t /*sizeHint*/) {
    return new TBufferGL(indexBuffer);
}

int32_t TGraphicsSubSystemGL::GetMaxTextureSize() {
    // A positive override answers without asking the device; 0 or less means none is set.
    if (m_maxTextureSizeOverride > 0) return m_maxTextureSizeOverride;
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    return size;
}

bool TGraphicsSubSystemGL::Init() {
    const GLenum result = glewInit();
    // A context SDL made through EGL has no GLX display: glewInit has loaded
    // the GL entry points by then and only GLX's own extensions, which
    // nothing here uses, are missing.
    if (result != GLEW_OK && result != GLEW_ERROR_NO_GLX_DISPLAY) {
        LogInitError(L"GLEW initialization error: ");
        LogInitError(wxString::FromCStr(reinterpret_cast<const char*>(glewGetErrorString(result))));
        return false;
    }
    if (!GLEW_VERSION_2_0) {
        LogInitError(
            L"OpenGL 2.0 not supported. Make sure you have the latest video card driver installed and that "
            L"hardware acceleration is turned on.");
        return false;
    }
    // A fresh context has nothing bound; the cache must not remember a
    // context that is gone.
    GLStateCache().Reset();
    // Rows of RGB pixels are tightly packed: the default 4-byte row alignment
    // would skew every RGB upload whose width is not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Blending stays enabled for good; opaque drawing comes from the factors one and zero, which
    // are both GL's defaults and the initial m_blendMode.
    glEnable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    return true;
}

void TGraphicsSubSystemGL::Present() {
    // A swap flushes the context itself, so the next group of draws starts from zero.
    m_drawsSinceFlush = 0;
    if (m_window != nullptr) SDL_GL_SwapWindow(m_window);
}

namespace {

using CopySubBuffer = void (*)(Display*, GLXDrawable, int, int, int, int);

// The display's copy of a part of the back buffer, looked up once per
// display; null where GLX is not current or lacks it.
CopySubBuffer CurrentCopySubBuffer() {
    static Display* looked = nullptr;
    static CopySubBuffer copy = nullptr;
    Display* display = glXGetCurrentDisplay();
    // Checked before the remembered answer, because the context may have stopped being current
    // since the lookup.
    if (display == nullptr || glXGetCurrentDrawable() == 0) return nullptr;
    if (display == looked) return copy;
    // Remembered before the lookup, so a display without the extension is not asked again: later
    // calls return the stored null.
    looked = display;
    const char* extensions = glXQueryExtensionsString(display, DefaultScreen(display));
    // The extension string decides, because glXGetProcAddress can return a non-null pointer even
    // for a function the display does not support.
    copy = extensions != nullptr && std::strstr(extensions, "GLX_MESA_copy_sub_buffer") != nullptr
               ? reinterpret_cast<CopySubBuffer>(
                     glXGetProcAddress(reinterpret_cast<const GLubyte*>("glXCopySubBufferMESA")))
               : nullptr;
    return copy;
}

} // namespace

bool TGraphicsSubSystemGL::CanPresentArea() {
    return CurrentCopySubBuffer() != nullptr;
}

bool TGraphicsSubSystemGL::PresentArea(int32_t x, int32_t y, int32_t width, int32_t height) {
    const CopySubBuffer copy = CurrentCopySubBuffer();
    if (copy == nullptr) return false;
    m_drawsSinceFlush = 0;
    // The copy flushes the context first, as a swap does.
    copy(glXGetCurrentDisplay(), glXGetCurrentDrawable(), x, y, width, height);
    return true;
}

void TGraphicsSubSystemGL::SetDrawsPerFlush(int32_t draws) {
    // Zero switches the periodic flush off, and a negative number counts as zero.
    m_drawsPerFlush = std::max(draws, 0);
    m_drawsSinceFlush = 0;
}

void TGraphicsSubSystemGL::CountDraw() {
    // The tests run left to right, so draws are counted only while grouping is on and m_fewDraws
    // is off. With m_drawsPerFlush at 3, the first two draws return here with counts 1 and 2; the
    // third reaches 3, resets the count and flushes.
    if (m_drawsPerFlush == 0 || m_fewDraws || ++m_drawsSinceFlush < m_drawsPerFlush) return;
    m_drawsSinceFlush = 0;
    glFlush();
}

void TGraphicsSubSystemGL::SetVertexAttribute(int32_t index, int32_t components, int32_t stride,
                                              int32_t offset, int32_t componentBytes) {
    m_arrays.SetAttribute(index, components, stride, offset, componentBytes);
}

// GL ties each attribute pointer to the vertex buffer bound at the time of the call, so bind the
// buffer before setting a layout; binding another one afterwards does not redirect the arrays.
void TGraphicsSubSystemGL::SetVertexLayout1(const TVertexAttribute& a) {
    const TVertexAttribute* list[] = {&a};
    GLVertexArraySink sink;
    m_arrays.ApplyLayout(sink, list, 1);
}

void TGraphicsSubSystemGL::SetVertexLayout2(const TVertexAttribute& a, const TVertexAttribute& b) {
    const TVertexAttribute* list[] = {&a, &b};
    GLVertexArraySink sink;
    m_arrays.ApplyLayout(sink, list, 2);
}

void TGraphicsSubSystemGL::SetVertexLayout3(const TVertexAttribute& a, const TVertexAttribute& b,
                                            const TVertexAttribute& c) {
    const TVertexAttribute* list[] = {&a, &b, &c};
    GLVertexArraySink sink;
    m_arrays.ApplyLayout(sink, list, 3);
}

void TGraphicsSubSystemGL::DrawTriangles(int32_t first, int32_t count) {
    GLVertexArraySink sink;
    // Has to precede the draw, which reads the arrays as they stand. The line and fan draws below
    // skip this step, so attributes from SetVertexAttribute have no effect on them until a
    // triangle draw has applied them.
    m_arrays.ApplyPending(sink);
    glDrawArrays(GL_TRIANGLES, first, count);
    m_arrays.FinishTriangleDraw();
    CountDraw();
}

void TGraphicsSubSystemGL::DrawLines(int32_t first, int32_t count) {
    glDrawArrays(GL_LINES, first, count);
    CountDraw();
}

void TGraphicsSubSystemGL::DrawLineLoop(int32_t first, int32_t count) {
    glDrawArrays(GL_LINE_LOOP, first, count);
    CountDraw();
}

void TGraphicsSubSystemGL::DrawTriangleFan(int32_t first, int32_t count) {
    glDrawArrays(GL_TRIANGLE_FAN, first, count);
    CountDraw();
}

void TGraphicsSubSystemGL::DrawIndexedTriangles(int32_t first, int32_t count) {
    GLVertexArraySink sink;
    m_arrays.ApplyPending(sink);
    // count is the number of indices, not triangles: two triangles take 6.
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, IndexOffset(first));
    m_arrays.FinishTriangleDraw();
    CountDraw();
}

void TGraphicsSubSystemGL::DrawIndexedLines(int32_t first, int32_t count) {
    glDrawElements(GL_LINES, count, GL_UNSIGNED_INT, IndexOffset(first));
    CountDraw();
}

void TGraphicsSubSystemGL::BindBackBuffer() {
    m_renderTarget = nullptr;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Uses the size stored at this moment; if it changes later, the viewport follows only when it
    // is set again.
    glViewport(0, 0, m_backBufferWidth, m_backBufferHeight);
}

void TGraphicsSubSystemGL::UnbindTexture(int32_t unit) {
    GLBindTextureOnUnit(unit, 0);
}

void TGraphicsSubSystemGL::SetClearColor(float r, float g, float b, float a) {
    m_clearColor = {r, g, b, a};
    glClearColor(r, g, b, a);
}

void TGraphicsSubSystemGL::Clear(bool depth) {
    // glClear obeys the scissor rectangle but not the viewport, so an active scissor limits what
    // is cleared.
    glClear(depth ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT);
}

void TGraphicsSubSystemGL::SetBlendMode(int32_t src, int32_t dst, int32_t srcAlpha, int32_t dstAlpha) {
    m_blendMode = {src, dst, srcAlpha, dstAlpha};
    // 0 is not a blend code, so it can mark the shared case; a true zero factor for alpha is
    // kBlendZero. For example 5, 6, 0, 0 blends all four channels by source alpha, while 5, 6, 2,
    // 6 does so for colour but adds source alpha at full weight.
    if (srcAlpha == 0) {
        glBlendFunc(GLBlendFactor(src), GLBlendFactor(dst));
        return;
    }
    glBlendFuncSeparate(GLBlendFactor(src), GLBlendFactor(dst), GLBlendFactor(srcAlpha),
                        GLBlendFactor(dstAlpha));
}

bool TGraphicsSubSystemGL::ReadPixels(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* buffer) {
    // Packs the rows without padding: at 3 bytes a pixel a row of 3 pixels takes 9 bytes, where
    // GL's default alignment of 4 would write 12-byte steps and overrun a tight buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGB, GL_UNSIGNED_BYTE, buffer);
    return true;
}

void TGraphicsSubSystemGL::SetScissor(int32_t x, int32_t y, int32_t width, int32_t height) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, width, height);
}

void TGraphicsSubSystemGL::DisableScissor() {
    glDisable(GL_SCISSOR_TEST);
}

// Disabling the test also stops depth writes, so draws made meanwhile leave the depth buffer as it
// was.
void TGraphicsSubSystemGL::SetDepthTest(bool enabled) {
    if (enabled)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
}

void TGraphicsSubSystemGL::SetCulling(bool enabled) {
    // GL's default front face is counter-clockwise, so the winding is set before culling can take
    // effect.
    glFrontFace(GL_CW);
    if (enabled)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
}

void TGraphicsSubSystemGL::SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) {
    glViewport(x, y, width, height);
}

// A string the driver does not give becomes empty, but its separating space remains.
std::string TGraphicsSubSystemGL::GetInfoText() {
    return std::string(GLText(GL_VENDOR)) + " " + GLText(GL_RENDERER) + " " + GLText(GL_VERSION) + " " +
           GLText(GL_SHADING_LANGUAGE_VERSION);
}
