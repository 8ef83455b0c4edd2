// The Lua graphics library: the global table `graphics`, whose reads go
// through one name map to the library's C functions and whose assignments set
// the few process-wide values the renderer and the text renderer read, plus
// the digest globals sha1 and md5. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct lua_State;
struct luaL_Reg;

// The values scripts assign to `graphics` that nothing else owns; the scene
// transform "matrix1" is the renderer's ScriptMatrix1.
struct TLuaGraphicsProperties {
    int32_t fontShader = 0; // 1-based script shader of the glyphs, 0 none
    std::vector<int32_t> fontShaderIndizes;
    std::vector<float> textMatrix;
    std::vector<float> matrix2;
    std::vector<float> invMatrix1;
};
TLuaGraphicsProperties& LuaGraphicsProperties();

// Registers everything above on the state (the metatables of the library's
// userdata types included) and sets the global `graphics`.
void RegisterLuaGraphicsLibrary(lua_State* state);

// The C function `graphics` resolves for a name; null for any other name.
int (*FindLuaGraphicsFunction(const char* name))(lua_State*);
