/*
 * Lets scripts create and fill GPU buffers, feed a frame buffer to a shader as a texture, draw
 * lines, set blending, sample noise and exchange the font shader's index list with an int array.
 * Back-end calls fetch the graphics subsystem or renderer afresh and do nothing, or give null,
 * when there is none. A buffer object owns its back-end buffer, so updates and binds go through
 * the object that creation returned. Shader numbers are the 1-based ones that ShaderCompile hands
 * out.
 */
#include "orlin/runtime/GraphicsDrawNatives.h"

#include "lua/LuaGraphics.h"
#include "lua/LuaGraphicsFunctions.h"
#include "lua/Noise.h"
#include "orlin/analysis/bpType.h"
#include "orlin/runtime/GraphicsNatives.h"
#include "orlin/runtime/NativeObject.h"
#include "orlin/runtime/RuntimeFailure.h"
#include "orlin/runtime/ScriptArray.h"
#include "orlin/runtime/VectorNatives.h"
#include "platform/Log.h"
#include "render/backend/TBuffer.h"
#include "render/backend/TFramebuffer.h"
#include "render/backend/TGraphicsSubSystem.h"
#include "render/backend/TShader.h"
#include "render/renderer/RenderOptions.h"
#include "render/renderer/TRenderer.h"

#include <cstring>
#include <vector>

namespace {

or_Buffer* NewScriptBuffer(bool index, bool dynamic, int32_t size) {
    TGraphicsSubSystem* graphics = GetGraphicsSubSystem();
    // Size 0 passes; a missing back end takes the same logged refusal as a bad size.
    if (size < 0 || size > kMaxScriptBufferBytes || graphics == nullptr) {
        if (GetLogLevel() >= 0) Log(0, L"Graphics.CreateBuffer: buffer of %d bytes refused", size);
        return nullptr;
    }
    std::unique_ptr<TBuffer> buffer(graphics->CreateBuffer(index, dynamic, size));
    if (buffer == nullptr) return nullptr;
    // The local unique_ptr keeps ownership until the script object exists, so the back-end buffer
    // is freed if that allocation gives null.
    or_Buffer* self = NewNativeObject<or_Buffer>();
    if (self != nullptr) self->buffer = std::move(buffer);
    return self;
}

TShader* RuntimeShader(int32_t number) {
    const std::vector<TShader*>& shaders = RuntimeShaderList();
    // The sign is tested before the cast, which would turn a negative number into a huge index.
    // With three shaders, 3 gives index 2, while 0 and 4 give null.
    if (number < 1 || static_cast<size_t>(number) > shaders.size()) return nullptr;
    return shaders[static_cast<size_t>(number) - 1];
}

} // namespace

// Defined here because deleting through the unique_ptr needs the complete TBuffer, which the
// header only forward-declares.
or_Buffer::or_Buffer() = default;
or_Buffer::~or_Buffer() = default;

or_Buffer* GraphicsCreateBuffer(uint8_t dynamic, int32_t size) { return NewScriptBuffer(false, dynamic != 0, size); }

or_Buffer* GraphicsCreateIndexBuffer(uint8_t dynamic, int32_t size) {
    return NewScriptBuffer(true, dynamic != 0, size);
}

void BufferBind(or_Buffer* self) {
    if (self == nullptr) RuntimeNullFail();
    if (self->buffer != nullptr) self->buffer->Bind();
}

void BufferUpdate(or_Buffer* self, void* elements) {
    if (self == nullptr) RuntimeNullFail();
    if (self->buffer == nullptr) return;
    const uint64_t count = elements != nullptr ? ArrayLength(elements) : 0;
    // The byte count is checked in 64 bits before it is narrowed to int32_t for the upload. A null
    // array counts as empty and uploads 0 bytes from a null pointer.
    if (count * 4 > uint64_t(kMaxScriptBufferBytes)) {
        if (GetLogLevel() >= 0) Log(0, L"Buffer.Update: %llu elements refused", static_cast<unsigned long long>(count));
        return;
    }
    self->buffer->UploadData(static_cast<int32_t>(count * 4), count != 0 ? ArrayElements(elements) : nullptr);
}

void GraphicsShaderUniformFramebuffer(int32_t shader, const std::string* name, or_Framebuffer* target) {
    TShader* found = RuntimeShader(shader);
    if (found == nullptr || target == nullptr || target->framebuffer == nullptr) return;
    found->SetFramebufferTexture(ScriptText(name).c_str(), target->framebuffer.get());
}

void GraphicsDrawLine(const ScriptPoint* from, const ScriptPoint* to, int32_t color, float alpha) {
    TRenderer* renderer = GetRenderer();
    if (renderer == nullptr || from == nullptr || to == nullptr) return;
    renderer->DrawLine(wxPoint(from->x, from->y), wxPoint(to->x, to->y), static_cast<uint32_t>(color), alpha);
}

void GraphicsSetBlendMode(int32_t src, int32_t tgt, int32_t srcAlpha, int32_t tgtAlpha) {
    if (TGraphicsSubSystem* graphics = GetGraphicsSubSystem()) graphics->SetBlendMode(src, tgt, srcAlpha, tgtAlpha);
}

float GraphicsNoise1(float x) { return SimplexNoise1D(x); }

float GraphicsNoise2(float x, float y) { return SimplexNoise2D(x, y); }

void* GraphicsGetFontIndizes() {
    const std::vector<int32_t>& indices = LuaGraphicsProperties().fontShaderIndizes;
    void* array = ArrayNew(ArrayClassOfElement(IntType), static_cast<int64_t>(indices.size()));
    if (!indices.empty()) std::memcpy(ArrayElements(array), indices.data(), indices.size() * sizeof(int32_t));
    return array;
}

void GraphicsSetFontIndizes(void* indices) {
    std::vector<int32_t>& list = LuaGraphicsProperties().fontShaderIndizes;
    const uint64_t count = indices != nullptr ? ArrayLength(indices) : 0;
    // Sizing comes first so that the copy has room; a count of 0 leaves the list empty.
    list.resize(count);
    if (count != 0) std::memcpy(list.data(), ArrayElements(indices), count * sizeof(int32_t));
}
