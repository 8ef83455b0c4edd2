// The library's own sources only: the function tables `graphics` resolves
// names from (each ends with a null entry) and the userdata types they use.
#pragma once

#include "lua/LuaApi.h"

#include <cstdint>
#include <string>

class TFramebuffer;
class TGraphicsSubSystem;
class TRect;
class TShader;
class TTesObjRef;

// A script buffer of more than this is a script's mistake, not a mesh.
inline constexpr int64_t kMaxScriptBufferBytes = int64_t{256} << 20;

extern const luaL_Reg kGraphicsUtilityFunctions[];
extern const luaL_Reg kGraphicsDrawFunctions[];
extern const luaL_Reg kGraphicsShaderFunctions[];
extern const luaL_Reg kGraphicsTextFunctions[];
extern const luaL_Reg kGraphicsAnimationFunctions[];

// "Tessarline.Sprite": a picture of the script's own with a transform.
void RegisterGraphicsSpriteType(lua_State* state);
// "Tessarline.TBuffer" and "Tessarline.TFramebuffer".
void RegisterGraphicsBufferTypes(lua_State* state);
// sha1 and md5.
void RegisterDigestGlobals(lua_State* state);
// The text renderer reads the script font shader and text matrix.
void ConnectTextRenderer();
// The font of the engine object at the index becomes the current one (Lua's
// argument error for any other value).
void SelectScriptFont(lua_State* state, int index);

// The script shader of that 1-based number; null outside the list.
TShader* ScriptShader(int32_t number);
// The same, null also while the shader has no program.
TShader* ValidScriptShader(int32_t number);
// The picture at the path (a leading "tespath:" removed) for the sampler.
void SetScriptPictureTexture(TShader& shader, const std::string& sampler, const char* path);
// A render target as scripts make them; its size is the caller's to check.
TFramebuffer* CreateScriptFramebuffer(TGraphicsSubSystem& graphics, int32_t width, int32_t height);
// The rectangle of the current picture of the animation the object names
// that holds anything (the first part of its sprite); false without one.
bool AnimationInnerRect(const TTesObjRef& object, TRect& out);

// An int argument as the drawing functions read it: any number, truncated
// to 32 bits.
int32_t GraphicsIntArg(lua_State* state, int index);
int32_t GraphicsOptIntArg(lua_State* state, int index, int32_t fallback);

// Raises the text itself as the error value, without a position prefix:
// scripts compare these messages.
inline int RaiseLuaMessage(lua_State* state, const char* text) {
    lua_pushstring(state, text);
    return lua_error(state);
}
