/*
 * Gives scripts the global graphics, an empty table whose metatable does the work. Reads are
 * answered from a Lua table of C functions, while writes go to GraphicsNewIndex, which turns a few
 * known names into C++ properties or actions. The functions come from one static map, filled on
 * first use and shared by all states; RegisterLuaGraphicsLibrary copies it into each new state,
 * and FindLuaGraphicsFunction searches it from C++.
 */
#include "lua/LuaGraphics.h"

#include "lua/FixedHashMap.h"
#include "lua/LuaGraphicsFunctions.h"
#include "lua/LuaTableShapes.h"
#include "render/renderer/RenderOptions.h"

#include <SDL.h>

#include <string_view>

namespace {

constexpr const char* kGraphicsMetatable = "Tessarline.TGraphics";

using TGraphicsMap = TFixedHashMap<std::string, lua_CFunction, 1024>;

TGraphicsMap& LuaGraphicsFunctionMap() {
    static TGraphicsMap map;
    return map;
}

int GraphicsIndex(lua_State* L) {
    if (lua_type(L, 2) != LUA_TSTRING) return 0;
    const lua_CFunction function = FindLuaGraphicsFunction(lua_tostring(L, 2));
    if (!function) return 0;
    lua_pushcfunction(L, function);
    return 1;
}

// The matrices are lists of floats up to the first element that is not one.
std::vector<float>* FloatProperty(std::string_view key) {
    TLuaGraphicsProperties& p = LuaGraphicsProperties();
    if (key == "matrix1") return &ScriptMatrix1();
    if (key == "matrix2") return &p.matrix2;
    if (key == "textMatrix") return &p.textMatrix;
    if (key == "invMatrix1") return &p.invMatrix1;
    return nullptr;
}

void AssignListProperty(lua_State* L, std::string_view key) {
    if (std::vector<float>* list = FloatProperty(key)) {
        // Cleared first, so an assignment replaces the old list instead of extending it.
        list->clear();
        ReadLuaFloatList(L, *list, 3);
    } else if (key == "fontShaderIndizes") {
        TIntList& list = LuaGraphicsProperties().fontShaderIndizes;
        list.clear();
        ReadLuaIntList(L, list, 3);
    }
}

// Nothing is ever stored in the table: every read keeps going through the
// name map, and a name that is no property stays nil.
int GraphicsNewIndex(lua_State* L) {
    if (lua_type(L, 2) != LUA_TSTRING) return 0;
    const std::string_view key = lua_tostring(L, 2);
    // The exact type decides and nothing is converted: fontShader = "7" is ignored, since the
    // string case knows only clipboard.
    switch (lua_type(L, 3)) {
    case LUA_TNUMBER:
        if (key == "fontShader") LuaGraphicsProperties().fontShader = TruncateToInt32(lua_tonumber(L, 3));
        break;
    case LUA_TSTRING:
        if (key == "clipboard") SDL_SetClipboardText(lua_tostring(L, 3));
        break;
    case LUA_TTABLE:
        AssignListProperty(L, key);
        break;
    case LUA_TUSERDATA:
        if (key == "font") SelectScriptFont(L, 3);
        break;
    default:
        break;
    }
    return 0;
}

int GraphicsGc(lua_State*) { return 0; }

// Used twice: as the metatable's handlers and as entries of the name map, which is why a script
// can read graphics.__newindex.
const luaL_Reg kGraphicsMetamethods[] = {
    {"__index", GraphicsIndex}, {"__newindex", GraphicsNewIndex}, {"__gc", GraphicsGc}, {nullptr, nullptr}};

// Set replaces an existing entry, so a name found in two lists keeps the function of the list
// added last.
void AddToMap(const luaL_Reg* functions) {
    for (; functions->func; ++functions)
        LuaGraphicsFunctionMap().Set(functions->name, functions->func);
}

void BuildLuaGraphicsFunctionMap() {
    // A filled map marks the work as done, so both callers may ask for it in either order.
    if (LuaGraphicsFunctionMap().Count() > 0) return;
    AddToMap(kGraphicsMetamethods);
    AddToMap(kGraphicsUtilityFunctions);
    AddToMap(kGraphicsDrawFunctions);
    AddToMap(kGraphicsShaderFunctions);
    AddToMap(kGraphicsTextFunctions);
    AddToMap(kGraphicsAnimationFunctions);
}

} // namespace

TLuaGraphicsProperties& LuaGraphicsProperties() {
    static TLuaGraphicsProperties properties;
    return properties;
}

// The name must not be null, as a string_view is built from it; an unknown name gives null.
lua_CFunction FindLuaGraphicsFunction(const char* name) {
    BuildLuaGraphicsFunctionMap();
    const lua_CFunction* function = LuaGraphicsFunctionMap().Find(std::string_view(name));
    return function ? *function : nullptr;
}

void RegisterLuaGraphicsLibrary(lua_State* L) {
    // Drops everything on the stack, so a caller must keep no values there.
    lua_settop(L, 0);
    BuildLuaGraphicsFunctionMap();
    ConnectTextRenderer();
    RegisterDigestGlobals(L);
    RegisterGraphicsSpriteType(L);
    RegisterGraphicsBufferTypes(L);
    luaL_newmetatable(L, kGraphicsMetatable);
    luaL_setfuncs(L, kGraphicsMetamethods, 0);
    // Reads look the name up in a Lua table holding exactly the map's
    // functions: the same answers as GraphicsIndex (graphics.__index still
    // gives that function), without a C call on every read.
    lua_createtable(L, 0, static_cast<int>(LuaGraphicsFunctionMap().Count()));
    LuaGraphicsFunctionMap().ForEach([L](const std::string& name, lua_CFunction function) {
        lua_pushcfunction(L, function);
        lua_setfield(L, -2, name.c_str());
    });
    // Replaces the GraphicsIndex that luaL_setfuncs put in this field, so it has to come after
    // that call.
    lua_setfield(L, -2, "__index");
    lua_pop(L, 1);
    // Lua consults the metatable only for absent keys, so this table starts without any.
    lua_newtable(L);
    luaL_setmetatable(L, kGraphicsMetatable);
    lua_setglobal(L, "graphics");
}
