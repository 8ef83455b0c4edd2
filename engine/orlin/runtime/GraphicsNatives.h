#pragma once

// Scripts' drawing natives over the engine's back end: face culling, the
// run-time shader list and frame buffers.

#include "orlin/analysis/ScriptObjectRuntime.h"

#include <cstdint>
#include <memory>
#include <string>

class TFramebuffer;

struct or_Framebuffer {
    ScriptObjectHeader header;
    std::unique_ptr<TFramebuffer> framebuffer;

    or_Framebuffer();
    or_Framebuffer(const or_Framebuffer&) = delete;
    or_Framebuffer& operator=(const or_Framebuffer&) = delete;
    ~or_Framebuffer();
};

// The value last written reads back.
uint8_t GraphicsGetEnableCulling();
void GraphicsSetEnableCulling(uint8_t enabled);

// A new shader from a shader name or a compressed shader text, appended to
// the run-time shader list whether it loads or not; its 1-based number. A
// compressed text that does not inflate reports "decompressing shader
// failed"; 0 without a back end.
int32_t ShaderCompile(const std::string* text);
// Compile() of a Shader data object: its ShaderCompiled text.
int32_t ShaderCompileOwn(void* self);

// A new frame buffer (count 1) of the size; null without a back end or
// when the device cannot make it.
or_Framebuffer* GraphicsCreateFramebuffer(int32_t width, int32_t height);
void FramebufferBind(or_Framebuffer* self);
// A new byte array of the pixels (four bytes each), every byte's top bit
// flipped.
void* FramebufferRead(or_Framebuffer* self);
