/*
 * Gives scripts face culling, run-time shader creation and off-screen frame buffers on top of the
 * graphics subsystem. A compiled shader goes into the shared run-time list and is known to the
 * script by its number, while a frame buffer is an object that owns its back-end counterpart. The
 * culling flag is kept here, so it can be read back without asking the back end.
 */
#include "orlin/runtime/GraphicsNatives.h"

#include "orlin/analysis/CompileContext.h"
#include "orlin/analysis/TypeResolution.h"
#include "orlin/analysis/bpType.h"
#include "orlin/runtime/NativeObject.h"
#include "orlin/runtime/RuntimeFailure.h"
#include "orlin/runtime/ScriptArray.h"
#include "render/backend/TFramebuffer.h"
#include "render/backend/TGraphicsSubSystem.h"
#include "render/backend/TShader.h"
#include "render/renderer/RenderOptions.h"
#include "render/shaders/ShaderText.h"

namespace {

bool cullingEnabled = false;

constexpr const char* kCompressedShaderMark = "KSCBIN";

ClassDef* ByteArrayClass() {
    // Resolved once, on the first call, and reused for each later pixel read.
    static ClassDef* const bytes = [] {
        CompileContext context;
        context.isLibraryUnit = true;
        return ClassForType(bpType(kTypeByte), context);
    }();
    return bytes;
}

} // namespace

or_Framebuffer::or_Framebuffer() = default;
or_Framebuffer::~or_Framebuffer() = default;

uint8_t GraphicsGetEnableCulling() { return cullingEnabled ? 1 : 0; }

void GraphicsSetEnableCulling(uint8_t enabled) {
    // Stored even when there is no back end to apply it to.
    cullingEnabled = enabled != 0;
    if (TGraphicsSubSystem* graphics = GetGraphicsSubSystem()) graphics->SetCulling(cullingEnabled);
}

int32_t ShaderCompile(const std::string* text) {
    TGraphicsSubSystem* graphics = GetGraphicsSubSystem();
    TShader* shader = graphics != nullptr ? graphics->CreateShader() : nullptr;
    if (shader == nullptr) return 0;
    // Appending comes before loading, so a failed load still uses up a number. The size after the
    // push is that number: the first shader gets 1.
    RuntimeShaderList().push_back(shader);
    const auto number = static_cast<int32_t>(RuntimeShaderList().size());
    const std::string& source = ScriptText(text);
    // The mark may stand anywhere in the text; without it the whole text is taken as a shader
    // name.
    if (source.find(kCompressedShaderMark) == std::string::npos) {
        shader->LoadByName(source.c_str());
        return number;
    }
    const std::string plain = DecodeShaderText(source);
    if (plain.empty()) {
        RuntimeFailLater("decompressing shader failed");
        return number;
    }
    shader->LoadBinary(plain, "memory-file");
    return number;
}

or_Framebuffer* GraphicsCreateFramebuffer(int32_t width, int32_t height) {
    TGraphicsSubSystem* graphics = GetGraphicsSubSystem();
    if (graphics == nullptr || width <= 0 || height <= 0) return nullptr;
    std::unique_ptr<TFramebuffer> framebuffer(graphics->CreateFramebuffer());
    if (framebuffer == nullptr || !framebuffer->Create(false, false, false, width, height, false)) return nullptr;
    or_Framebuffer* self = NewNativeObject<or_Framebuffer>();
    if (self != nullptr) self->framebuffer = std::move(framebuffer);
    return self;
}

void FramebufferBind(or_Framebuffer* self) { self->framebuffer->Bind(); }

void* FramebufferRead(or_Framebuffer* self) {
    TFramebuffer& framebuffer = *self->framebuffer;
    // The first factor is widened so that the whole product is computed in 64 bits: 640 by 480
    // gives 1228800 bytes.
    const int64_t count = int64_t{framebuffer.GetWidth()} * framebuffer.GetHeight() * 4;
    void* array = ArrayNew(ByteArrayClass(), count);
    uint8_t* bytes = ArrayElements(array);
    framebuffer.ReadPixels(bytes);
    // Adding 128 modulo 256 flips the top bit: 0 becomes 128 and 200 becomes 72.
    for (int64_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(bytes[i] + 128);
    return array;
}
