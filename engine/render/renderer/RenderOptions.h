#pragma once

// The renderer's program-wide settings that scripts and the game layer fill:
// the composition passes, the shaders compiled at run time, the post-target
// count, the transition shader, the aspect-ratio lock, the mipmapping switch,
// the script transform "matrix1", and the hook through which a shader's Lua
// draw callback replaces a sprite draw. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

class TShader;
class TTexture;

// One step of the frame's composition. Blend codes as TBlendCode.
struct TRenderPass {
    int32_t source = 0; // 0 the slot's scene target, n post target n
    int32_t target = 0; // 0 the back buffer, n post target n
    int32_t shader = 0; // 0 the textured shader, n runtime shader n
    float downsize = 1.0f;
    int16_t comp_src = 2;
    int16_t comp_dst = 6;
    int16_t clear = 1;
};

// Only chain 0 is composed.
std::vector<std::vector<TRenderPass>>& PassChains();
// Numbered from 1 in passes and in the transition option; the renderer
// deletes them at its destruction.
std::vector<TShader*>& RuntimeShaderList();
int32_t RenderBufferCount();
void SetRenderBufferCount(int32_t count);
// 1-based into RuntimeShaderList(); -1 when none.
int32_t TransitionShaderIndex();
void SetTransitionShaderIndex(int32_t index);
// Widening instead of letterboxing.
bool IsAspectRatioUnlocked();
void SetAspectRatioUnlocked(bool unlocked);
bool IsMipmappingOn();
void SetMipmapping(bool on);
// The most bytes the texture pages a game has made at its start may take
// together (its GamePreallocatedTextures count pages of the maximum texture
// size, four bytes a texel): by default as much as eight pages of 8192 × 8192.
constexpr int64_t kDefaultPreallocatedTextureBudget = int64_t{8} * 8192 * 8192 * 4;
int64_t PreallocatedTextureBudget();
void SetPreallocatedTextureBudget(int64_t bytes);
// The script's "matrix1"; used only while it holds exactly nine values.
std::vector<float>& ScriptMatrix1();

// Replaces a draw by a shader's Lua draw callback: the callback's name, the
// quad's 16 floats (x, y, u, v of four corners), the texture's size and the
// texture (1, 1 and null for a part without page).
using TShaderDrawCallbackHook = void (*)(const std::string& name, const float vertices[16], int32_t width,
                                         int32_t height, TTexture* texture);
void SetShaderDrawCallbackHook(TShaderDrawCallbackHook hook);
TShaderDrawCallbackHook GetShaderDrawCallbackHook();
