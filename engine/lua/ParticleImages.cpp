// The images of a script-made particle system: the description's paths
// (each without "tespath:") become the system's frames, and its
// imageCenter pairs the pivots of those frames.
#include "animation/particles/ParticleNode.h"
#include "lua/LuaApi.h"
#include "lua/LuaTableShapes.h"
#include "lua/ParticleBindings.h"
#include "platform/wxString.h"

namespace {

std::string WithoutPrefix(const TUtf8String& path) {
    wxString wide = path.ToWx();
    if (wide.StartsWith(L"tespath:")) wide = wide.Mid(8);
    return wide.ToUtf8();
}

// The n-th pair of the description's imageCenter, when it is two numbers,
// is the pivot of the n-th frame.
void ApplyImageCenters(lua_State* L, ParticleNode& node, int description) {
    if (lua_getfield(L, description, "imageCenter") == LUA_TTABLE) {
        const int centers = lua_gettop(L);
        size_t n = 0;
        lua_pushnil(L);
        while (lua_next(L, centers) != 0) {
            TFloatList pair;
            if (lua_istable(L, -1) && ReadLuaFloatList(L, pair, -1) && pair.size() == 2 &&
                n < node.frames.size()) {
                node.frames[n].pivotX = pair[0];
                node.frames[n].pivotY = pair[1];
            }
            ++n;
            lua_pop(L, 1);
        }
    }
    lua_pop(L, 1);
}

} // namespace

void ReadParticleImages(lua_State* L, ParticleNode& node, int description, int images) {
    description = lua_absindex(L, description);
    TStringList list;
    ReadLuaStringList(L, list, images);
    std::vector<std::string> paths;
    for (const TUtf8String& path : list)
        paths.push_back(WithoutPrefix(path));
    node.LoadImages(paths);
    ApplyImageCenters(L, node, description);
}
