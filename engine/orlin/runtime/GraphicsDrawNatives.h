#pragma once

// The statics of Graphics that draw and fill buffers beside the shaders:
// vertex and index buffers, a frame buffer as a shader's texture, lines,
// the blend mode, noise and the font shader's glyph list.

#include "orlin/analysis/ScriptObjectRuntime.h"

#include <cstdint>
#include <memory>
#include <string>

class TBuffer;
struct or_Framebuffer;
struct ScriptPoint;

struct or_Buffer {
    ScriptObjectHeader header;
    std::unique_ptr<TBuffer> buffer;

    or_Buffer();
    or_Buffer(const or_Buffer&) = delete;
    or_Buffer& operator=(const or_Buffer&) = delete;
    ~or_Buffer();
};

// A new buffer (count 1); null, logged, for a size below 0 or beyond the
// scripts' limit, or without a back end.
or_Buffer* GraphicsCreateBuffer(uint8_t dynamic, int32_t size);
or_Buffer* GraphicsCreateIndexBuffer(uint8_t dynamic, int32_t size);
void BufferBind(or_Buffer* self);
// The array's elements (floats or 32-bit ints), four bytes each.
void BufferUpdate(or_Buffer* self, void* elements);

// The frame buffer's colour texture for the sampler of that name.
void GraphicsShaderUniformFramebuffer(int32_t shader, const std::string* name, or_Framebuffer* target);
void GraphicsDrawLine(const ScriptPoint* from, const ScriptPoint* to, int32_t color, float alpha);
// Blend-factor codes of the back end; alpha codes 0 apply the colour codes.
void GraphicsSetBlendMode(int32_t src, int32_t tgt, int32_t srcAlpha, int32_t tgtAlpha);
float GraphicsNoise1(float x);
float GraphicsNoise2(float x, float y);
// A new int array copied from the list; setting copies the array's
// elements into it (null empties it).
void* GraphicsGetFontIndizes();
void GraphicsSetFontIndizes(void* indices);
