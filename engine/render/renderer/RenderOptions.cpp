/*
 * Keeps the settings as file-local values behind getters and setters, which store what they are
 * given without checking it. The lists and the matrix are function-local statics returned by
 * reference: they are built on first use, and a caller that changes one changes it for all
 * readers.
 */
#include "render/renderer/RenderOptions.h"

namespace {

int32_t RenderBuffers = 0;
int32_t TransitionShader = -1;
bool AspectRatioUnlocked = false;
bool Mipmapping = false;
int64_t PreallocatedBudget = kDefaultPreallocatedTextureBudget;
TShaderDrawCallbackHook DrawCallbackHook = nullptr;

} // namespace

std::vector<std::vector<TRenderPass>>& PassChains() {
    static std::vector<std::vector<TRenderPass>> chains;
    return chains;
}

std::vector<TShader*>& RuntimeShaderList() {
    // Holds plain pointers, so clearing or shrinking the list frees no shader.
    static std::vector<TShader*> shaders;
    return shaders;
}

int32_t RenderBufferCount() {
    return RenderBuffers;
}

void SetRenderBufferCount(int32_t count) {
    RenderBuffers = count;
}

int32_t TransitionShaderIndex() {
    return TransitionShader;
}

void SetTransitionShaderIndex(int32_t index) {
    TransitionShader = index;
}

bool IsAspectRatioUnlocked() {
    return AspectRatioUnlocked;
}

void SetAspectRatioUnlocked(bool unlocked) {
    AspectRatioUnlocked = unlocked;
}

bool IsMipmappingOn() {
    return Mipmapping;
}

void SetMipmapping(bool on) {
    Mipmapping = on;
}

int64_t PreallocatedTextureBudget() {
    return PreallocatedBudget;
}

void SetPreallocatedTextureBudget(int64_t bytes) {
    PreallocatedBudget = bytes;
}

// Starts empty, so it does not count as a matrix until nine values are put in.
std::vector<float>& ScriptMatrix1() {
    static std::vector<float> matrix;
    return matrix;
}

void SetShaderDrawCallbackHook(TShaderDrawCallbackHook hook) {
    DrawCallbackHook = hook;
}

TShaderDrawCallbackHook GetShaderDrawCallbackHook() {
    return DrawCallbackHook;
}
