// Script shaders (numbered from 1 in the renderer's run-time shader list),
// the vertex and index buffers and render targets scripts fill themselves,
// the per-frame draw code, and the Lua side of a shader's draw callback.

#include "lua/EngineUserdata.h"
#include "lua/LuaDrawHooks.h"
#include "lua/LuaGraphics.h"
#include "lua/LuaGraphicsFunctions.h"
#include "lua/LuaHooks.h"
#include "lua/LuaState.h"
#include "lua/LuaTableShapes.h"
#include "lua/ObjectUserdata.h"
#include "lua/TespathPrefix.h"
#include "platform/Log.h"
#include "render/backend/TBuffer.h"
#include "render/backend/TFramebuffer.h"
#include "render/backend/TGraphicsSubSystem.h"
#include "render/backend/TShader.h"
#include "render/backend/TTexture.h"
#include "render/renderer/RenderOptions.h"
#include "render/renderer/RendererInternals.h"
#include "render/renderer/TRenderer.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr const char* kBufferMetatable = "Tessarline.TBuffer";
constexpr const char* kFramebufferMetatable = "Tessarline.TFramebuffer";
constexpr TUserdataType kBufferUserdata{kBufferMetatable};
constexpr TUserdataType kFramebufferUserdata{kFramebufferMetatable};
// Name prefixes select the kind of uniform: "_i_count" sets the integer "count", and "_t_mask"
// sets the sampler "mask".
constexpr std::string_view kIntMark = "_i_";
constexpr std::string_view kTextureMark = "_t_";

// Borrowed, and set only while RunShaderDrawCallback runs a script function; null otherwise, which
// turns bindCurrentTexture into a no-op.
TTexture* callbackTexture = nullptr;
// Registry reference of the vertex table that RunShaderDrawCallback refills. LUA_NOREF means that
// the table has yet to be made on the current state.
int drawCallbackTable = LUA_NOREF;

// A value that is no number raises Lua's argument error, while a number outside the shader list
// gives null. The functions below answer null by quietly doing nothing.
TShader* ShaderArg(lua_State* L, int index) {
    return ScriptShader(static_cast<int32_t>(luaL_checkinteger(L, index)));
}

int32_t IntArg(lua_State* L, int index) { return static_cast<int32_t>(luaL_checkinteger(L, index)); }
int32_t OptIntArg(lua_State* L, int index, int32_t fallback) {
    return static_cast<int32_t>(luaL_optinteger(L, index, fallback));
}

// The name must be longer than the mark, so that something is left after stripping: "_t_a" passes
// and a bare "_t_" does not.
bool HasMark(std::string_view name, std::string_view mark) {
    return name.size() > mark.size() && name.substr(0, mark.size()) == mark;
}

// Returns a reference to the pointer inside the userdata block, not a copy, so that the __gc
// method can clear it for later calls.
TBuffer*& CheckBuffer(lua_State* L, int index) {
    void* block = CheckUserdataBlockOr(L, index, kBufferUserdata, sizeof(TUserdataBlock<TBuffer>), "invalid object");
    return static_cast<TUserdataBlock<TBuffer>*>(block)->pointer;
}

TFramebuffer*& CheckFramebuffer(lua_State* L, int index) {
    void* block = CheckUserdataBlockOr(L, index, kFramebufferUserdata, sizeof(TUserdataBlock<TFramebuffer>), "invalid object");
    return static_cast<TUserdataBlock<TFramebuffer>*>(block)->pointer;
}

// A name without the texture mark is ignored silently. A userdata value has to be a script
// framebuffer; a string is taken as a picture path.
void SetTextureUniform(lua_State* L, TShader& shader, std::string_view name) {
    if (!HasMark(name, kTextureMark)) return;
    const std::string sampler(name.substr(kTextureMark.size()));
    if (lua_type(L, 3) == LUA_TUSERDATA) {
        shader.SetFramebufferTexture(sampler.c_str(), CheckFramebuffer(L, 3));
        return;
    }
    SetScriptPictureTexture(shader, sampler, lua_tostring(L, 3));
}

// The Lua type of the third argument picks the setter, and the name's mark refines it.
// shaderUniform(2, "_i_count", 3) calls SetInt on "count"; without the mark the same call sets a
// float.
int GraphicsShaderUniform(lua_State* L) {
    // The view borrows Lua's own string, which stays alive because the argument stays on the stack
    // throughout the call.
    std::string_view name = luaL_checkstring(L, 2);
    const bool isInt = HasMark(name, kIntMark);
    if (isInt) name.remove_prefix(kIntMark.size());
    TShader* shader = ShaderArg(L, 1);
    if (!shader) return 0;
    const std::string uniform(name);
    switch (lua_type(L, 3)) {
    case LUA_TNUMBER:
        if (isInt)
            shader->SetInt(uniform.c_str(), TruncateToInt32(lua_tonumber(L, 3)));
        else
            shader->SetFloat(uniform.c_str(), static_cast<float>(lua_tonumber(L, 3)));
        return 0;
    case LUA_TSTRING:
    case LUA_TUSERDATA:
        SetTextureUniform(L, *shader, name);
        return 0;
    case LUA_TTABLE: {
        std::vector<float> values;
        // A table is sent as floats whatever its name; an integer mark is stripped but does not
        // change the element type.
        ReadLuaFloatList(L, values, 3);
        shader->SetFloatList(uniform.c_str(), values.data(), values.size());
        return 0;
    }
    // Reached only for an existing shader: with an unknown number the function has returned before
    // it looks at the value's type.
    default:
        return RaiseLuaMessage(L, "invalid argument to fastShaderUniform");
    }
}

int GraphicsShaderUse(lua_State* L) {
    if (TShader* shader = ShaderArg(L, 1)) {
        shader->Use();
        shader->BindTextures();
    }
    return 0;
}

int GraphicsShaderAttrib(lua_State* L) {
    const char* name = luaL_checkstring(L, 2);
    TShader* shader = ShaderArg(L, 1);
    if (!shader) return 0;
    lua_pushinteger(L, shader->GetAttribLocation(name));
    return 1;
}

// The arguments are read before the shader is looked up, so a wrong type raises an error even for
// an unknown shader. Arguments 4 to 7 are optional and default to 0.
int GraphicsShaderAddressHandling(lua_State* L) {
    const std::string_view name = luaL_checkstring(L, 2);
    const int32_t mode = IntArg(L, 3);
    float corners[4];
    for (int i = 0; i < 4; ++i)
        corners[i] = static_cast<float>(luaL_optnumber(L, 4 + i, 0));
    TShader* shader = ShaderArg(L, 1);
    if (!shader || !HasMark(name, kTextureMark)) return 0;
    const std::string sampler(name.substr(kTextureMark.size()));
    shader->SetAddressHandling(sampler.c_str(), mode, corners[0], corners[1], corners[2], corners[3]);
    return 0;
}

// Has an effect only inside a shader's draw callback, where callbackTexture is the texture of the
// sprite being drawn. The unit is checked in any case.
int GraphicsBindCurrentTexture(lua_State* L) {
    const int32_t unit = IntArg(L, 1);
    if (callbackTexture) callbackTexture->Bind(unit);
    return 0;
}

int GraphicsTransferMode(lua_State* L) {
    const int32_t src = IntArg(L, 1), dst = IntArg(L, 2), srcAlpha = IntArg(L, 3), dstAlpha = IntArg(L, 4);
    if (TGraphicsSubSystem* graphics = GetGraphicsSubSystem()) graphics->SetBlendMode(src, dst, srcAlpha, dstAlpha);
    return 0;
}

int GraphicsSetupOffsets(lua_State* L) {
    const int32_t attribute = IntArg(L, 1);
    // A negative attribute is refused before the other arguments are read, so this message wins
    // over any error about them.
    if (attribute < 0) return RaiseLuaMessage(L, "setupOffsets: invalid id");
    const int32_t count = IntArg(L, 2), stride = IntArg(L, 3), offset = IntArg(L, 4);
    const int32_t type = OptIntArg(L, 5, 4);
    if (TGraphicsSubSystem* graphics = GetGraphicsSubSystem())
        graphics->SetVertexAttribute(attribute, count, stride, offset, type == 4 ? 4 : 1);
    return 0;
}

int GraphicsDrawIndexed(lua_State* L) {
    const int32_t first = IntArg(L, 1), count = IntArg(L, 2);
    if (TGraphicsSubSystem* graphics = GetGraphicsSubSystem()) graphics->DrawIndexedTriangles(first, count);
    return 0;
}

// Shared by both creation functions; only the index flag differs. An omitted or nil first argument
// counts as not dynamic.
int NewBuffer(lua_State* L, bool indexBuffer) {
    const bool dynamic = lua_toboolean(L, 1);
    const lua_Integer size = luaL_checkinteger(L, 2);
    // The upper limit of 268435456 bytes also keeps the cast to int32_t below from overflowing.
    luaL_argcheck(L, size >= 0 && size <= kMaxScriptBufferBytes, 2, "invalid buffer size");
    TGraphicsSubSystem* graphics = GetGraphicsSubSystem();
    if (!graphics) return luaL_error(L, "no graphics device");
    // The userdata comes first and the device buffer second. If Lua ran out of memory while making
    // the userdata, a buffer made earlier would have no owner to delete it.
    TBuffer** slot = NewEngineUserdata<TBuffer>(L, kBufferUserdata, 0);
    *slot = graphics->CreateBuffer(indexBuffer, dynamic, static_cast<int32_t>(size));
    return 1;
}

int GraphicsCreateBuffer(lua_State* L) { return NewBuffer(L, false); }
int GraphicsCreateIndexBuffer(lua_State* L) { return NewBuffer(L, true); }

int GraphicsCreateFramebuffer(lua_State* L) {
    const lua_Integer width = luaL_checkinteger(L, 1);
    const lua_Integer height = luaL_checkinteger(L, 2);
    TGraphicsSubSystem* graphics = GetGraphicsSubSystem();
    if (!graphics) return luaL_error(L, "no graphics device");
    // The limit comes from the device, so a size accepted on one machine can raise an error on
    // another. Zero is refused too, and CreateScriptFramebuffer relies on this check.
    const lua_Integer limit = graphics->GetMaxTextureSize();
    luaL_argcheck(L, width > 0 && width <= limit, 1, "invalid width");
    luaL_argcheck(L, height > 0 && height <= limit, 2, "invalid height");
    TFramebuffer** slot = NewEngineUserdata<TFramebuffer>(L, kFramebufferUserdata, 0);
    *slot = CreateScriptFramebuffer(*graphics, static_cast<int32_t>(width), static_cast<int32_t>(height));
    return 1;
}

// Binds the renderer's current target again, for example after a script has drawn into a
// framebuffer of its own.
int GraphicsBindFramebuffer(lua_State*) {
    TRenderer* renderer = GetRenderer();
    TFramebuffer* target = renderer ? renderer->CurrentFramebuffer() : nullptr;
    if (target) target->Bind();
    return 0;
}

int GraphicsClear(lua_State* L) {
    // All four components are read before the device is touched, so a wrong argument leaves the
    // clear colour as it was.
    float rgba[4];
    for (int i = 0; i < 4; ++i)
        rgba[i] = static_cast<float>(luaL_checknumber(L, i + 1));
    if (TGraphicsSubSystem* graphics = GetGraphicsSubSystem()) {
        graphics->SetClearColor(rgba[0], rgba[1], rgba[2], rgba[3]);
        graphics->Clear(false);
    }
    return 0;
}

// Returns the matrix as a table of 16 numbers. x1 alone decides the source: orthogonal(0, 0, 800,
// 600) builds a projection from left 0, right 800 and the y values 0 and 600, while a call without
// arguments copies the renderer's current matrix.
int GraphicsOrthogonal(lua_State* L) {
    const int32_t x1 = OptIntArg(L, 1, -1), y1 = OptIntArg(L, 2, -1);
    const int32_t x2 = OptIntArg(L, 3, -1), y2 = OptIntArg(L, 4, -1);
    // The identity is what the script gets when it passes no x1 and there is no renderer.
    float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Since -1 marks an omitted argument, -1 cannot serve as a left edge.
    if (x1 != -1) {
        OrthoMatrix(matrix, static_cast<float>(x1), static_cast<float>(x2), static_cast<float>(y1),
                    static_cast<float>(y2));
    } else if (TRenderer* renderer = GetRenderer()) {
        std::copy_n(renderer->MvpMatrix(), 16, matrix);
    }
    lua_createtable(L, 16, 0);
    for (int i = 0; i < 16; ++i) {
        lua_pushnumber(L, matrix[i]);
        lua_rawseti(L, -2, i + 1);
    }
    return 1;
}

int GraphicsShaderCallback(lua_State* L) {
    const char* name = luaL_checkstring(L, 2);
    if (TShader* shader = ShaderArg(L, 1)) shader->SetCallbackName(name);
    return 0;
}

// Only the name is stored. RunShaderDrawCallback looks the global up at each draw, so a script may
// define or replace the function afterwards.
int GraphicsShaderDrawCallback(lua_State* L) {
    const char* name = luaL_checkstring(L, 2);
    if (TShader* shader = ShaderArg(L, 1)) shader->SetDrawCallbackName(name);
    return 0;
}

int GraphicsLightmapCallback(lua_State* L) {
    const char* name = luaL_checkstring(L, 1);
    // The hook is optional; while nothing has installed it, the name is dropped.
    if (LuaHooks().setLightmapCallback) LuaHooks().setLightmapCallback(name);
    return 0;
}

int GraphicsAddDrawFunc(lua_State* L) {
    const char* code = luaL_checkstring(L, 1);
    AddLuaDrawHook(code, OptIntArg(L, 2, 0));
    return 0;
}

// Compares the whole code string and searches all three layers, because the caller does not say
// which one it used. Code listed once in layer -1 and twice in layer 0 loses all three entries.
int GraphicsRemoveDrawFunc(lua_State* L) {
    const std::string code = luaL_checkstring(L, 1);
    for (int layer = -1; layer <= 1; ++layer) {
        std::vector<std::string>& list = *LuaDrawHooks(layer);
        // std::remove only moves the kept strings forward; the erase then cuts off the leftover
        // tail.
        list.erase(std::remove(list.begin(), list.end(), code), list.end());
    }
    return 0;
}

int GraphicsRegisterRenderHook(lua_State* L) {
    CheckObjectArg(L, 1);
    luaL_checkstring(L, 2);
    return RaiseLuaMessage(L, "registerRenderHook: object type not supported, supports button, object");
}

int BufferBind(lua_State* L) {
    // The pointer is null once __gc has run or when the device gave no buffer; binding then does
    // nothing.
    if (TBuffer* buffer = CheckBuffer(L, 1)) buffer->Bind();
    return 0;
}

// 4 bytes an element: 32-bit indices or floats.
int BufferUpdate(lua_State* L) {
    TBuffer* buffer = CheckBuffer(L, 1);
    luaL_checktype(L, 2, LUA_TTABLE);
    if (!buffer) return 0;
    // The kind chosen at creation decides how the table is read, so the script passes plain
    // numbers for both kinds.
    if (buffer->IsIndexBuffer()) {
        std::vector<int32_t> indices;
        ReadLuaIntList(L, indices, 2);
        // At most 67108864 elements, which keeps the byte count within the creation limit and
        // within int32_t.
        luaL_argcheck(L, indices.size() <= kMaxScriptBufferBytes / 4, 2, "invalid buffer size");
        buffer->UploadData(static_cast<int32_t>(indices.size() * 4), indices.data());
    } else {
        std::vector<float> values;
        ReadLuaFloatList(L, values, 2);
        luaL_argcheck(L, values.size() <= kMaxScriptBufferBytes / 4, 2, "invalid buffer size");
        buffer->UploadData(static_cast<int32_t>(values.size() * 4), values.data());
    }
    return 0;
}

// Deletes the device buffer the userdata owns. Scripts can reach __gc as an ordinary method, so
// the pointer is cleared: a second run deletes null, which does nothing.
int BufferGc(lua_State* L) {
    TBuffer*& pointer = CheckBuffer(L, 1);
    delete pointer;
    pointer = nullptr;
    return 0;
}

int FramebufferBind(lua_State* L) {
    if (TFramebuffer* target = CheckFramebuffer(L, 1)) target->Bind();
    return 0;
}

// Follows the same rule as BufferGc: delete, then clear, so that a later bind finds null.
int FramebufferGc(lua_State* L) {
    TFramebuffer*& pointer = CheckFramebuffer(L, 1);
    delete pointer;
    pointer = nullptr;
    return 0;
}

const luaL_Reg kBufferMethods[] = {{"bind", BufferBind}, {"update", BufferUpdate}, {"__gc", BufferGc}, {nullptr, nullptr}};
const luaL_Reg kFramebufferMethods[] = {{"bind", FramebufferBind}, {"__gc", FramebufferGc}, {nullptr, nullptr}};

// The metatable serves as its own __index, which lets buffer:bind() find the method in it. The
// duplicate pushed for the field is consumed by lua_setfield and the pop removes the original,
// leaving the stack as it was.
void RegisterSelfIndexed(lua_State* L, const char* name, const luaL_Reg* methods) {
    luaL_newmetatable(L, name);
    luaL_setfuncs(L, methods, 0);
    lua_pushvalue(L, -1);
    lua_setfield(L, -2, "__index");
    lua_pop(L, 1);
}

// Draws a sprite drawn with a shader that has a draw callback: the function
// gets the quad's 16 floats (one table, reused), the texture's size, and may
// bind the texture meanwhile.
void RunShaderDrawCallback(const std::string& name, const float vertices[16], int32_t width, int32_t height,
                           TTexture* texture) {
    lua_State* L = EngineLuaState();
    if (!L) return;
    SetScriptErrorContext(L"ShaderDrawCallback");
    ProfilerBeginZone(2, name.c_str(), -1);
    // Remembered so that the handler, any error message and other leftovers can be dropped in one
    // step at the end.
    const int top = lua_gettop(L);
    // The message handler has to lie below the function and its arguments. If the global is not a
    // function, the call passes 0 and runs without a handler.
    lua_getglobal(L, "debugfunc");
    const int handler = lua_gettop(L);
    // An undefined name pushes nil here; the protected call then fails and the failure is logged
    // like any other.
    lua_getglobal(L, name.c_str());
    // Made on first use and kept in the registry, which spares a new table for each sprite. A
    // callback that wants to keep the values must copy them, since the next draw overwrites them.
    if (drawCallbackTable == LUA_NOREF) {
        lua_createtable(L, 16, 0);
        drawCallbackTable = luaL_ref(L, LUA_REGISTRYINDEX);
    }
    lua_rawgeti(L, LUA_REGISTRYINDEX, drawCallbackTable);
    for (int i = 0; i < 16; ++i) {
        lua_pushnumber(L, vertices[i]);
        lua_rawseti(L, -2, i + 1);
    }
    lua_pushinteger(L, width);
    lua_pushinteger(L, height);
    // Has to be set before the call, because the script asks for the texture from inside it.
    callbackTexture = texture;
    // The three arguments are the vertex table, the width and the height. The protected call
    // catches script errors, so the cleanup below runs either way.
    if (lua_pcall(L, 3, 0, lua_isfunction(L, handler) ? handler : 0) != LUA_OK && GetLogLevel() >= 0) {
        const char* error = lua_tostring(L, -1);
        Log(0, L"Failed to execute hook function '%s': %s", wxString::FromCStr(name.c_str()).wc_str(),
            wxString::FromCStr(error ? error : "").wc_str());
    }
    lua_settop(L, top);
    // From here on bindCurrentTexture does nothing, so no script can bind this texture after its
    // draw.
    callbackTexture = nullptr;
    ProfilerEndZone(2, -1);
}

} // namespace

TShader* ScriptShader(int32_t number) {
    const std::vector<TShader*>& shaders = RuntimeShaderList();
    // Numbers start at 1: with three shaders, 1 gives the first entry and 3 the last, while 0 and
    // 4 give null.
    if (number < 1 || static_cast<size_t>(number) > shaders.size()) return nullptr;
    return shaders[number - 1];
}

void SetScriptPictureTexture(TShader& shader, const std::string& sampler, const char* path) {
    // The stripped path is a temporary string, so the pointer is good only for the duration of
    // this call.
    shader.SetTexture(sampler.c_str(), WithoutTespath(path).c_str());
}

// One colour texture, linear filtering, no depth.
TFramebuffer* CreateScriptFramebuffer(TGraphicsSubSystem& graphics, int32_t width, int32_t height) {
    TFramebuffer* target = graphics.CreateFramebuffer();
    // A null target is passed on to the userdata, whose bind method then does nothing.
    if (target) target->Create(false, false, false, width, height, false);
    return target;
}

const luaL_Reg kGraphicsShaderFunctions[] = {
    {"shaderUniform", GraphicsShaderUniform},
    {"shaderUse", GraphicsShaderUse},
    {"shaderAttrib", GraphicsShaderAttrib},
    {"shaderAddressHandling", GraphicsShaderAddressHandling},
    {"bindCurrentTexture", GraphicsBindCurrentTexture},
    {"transferMode", GraphicsTransferMode},
    {"setupOffsets", GraphicsSetupOffsets},
    {"drawIndexed", GraphicsDrawIndexed},
    {"createBuffer", GraphicsCreateBuffer},
    {"createIndexBuffer", GraphicsCreateIndexBuffer},
    {"createFramebuffer", GraphicsCreateFramebuffer},
    {"bindFramebuffer", GraphicsBindFramebuffer},
    {"clear", GraphicsClear},
    {"orthogonal", GraphicsOrthogonal},
    {"shaderCallback", GraphicsShaderCallback},
    {"shaderDrawCallback", GraphicsShaderDrawCallback},
    {"lightmapCallback", GraphicsLightmapCallback},
    {"addDrawFunc", GraphicsAddDrawFunc},
    {"removeDrawFunc", GraphicsRemoveDrawFunc},
    {"registerRenderHook", GraphicsRegisterRenderHook},
    {nullptr, nullptr},
};

void RegisterGraphicsBufferTypes(lua_State* L) {
    RegisterSelfIndexed(L, kBufferMetatable, kBufferMethods);
    RegisterSelfIndexed(L, kFramebufferMetatable, kFramebufferMethods);
    // A reference is valid only in the registry it came from, so a newly registered state must
    // start without one.
    drawCallbackTable = LUA_NOREF;
    // Connects the renderer to the callback runner; this registration is what brings the names set
    // by shaderDrawCallback to life.
    SetShaderDrawCallbackHook(RunShaderDrawCallback);
}
