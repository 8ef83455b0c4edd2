/*
 * Gives scripts a sprite userdata whose block holds one pointer to a heap copy of a TSprite.
 * Methods reach the copy through SpriteOf, which refuses a block already emptied by CollectSprite.
 * Paths are normalized on the way in and given forward slashes on the way out, and picture
 * measurements come from an optional engine hook. RegisterSpriteType has to run before scripts can
 * call createSprite.
 */
#include "lua/SpriteUserdata.h"

#include "data/store/TSprite.h"
#include "lua/LuaApi.h"
#include "lua/LuaHooks.h"
#include "lua/LuaTableShapes.h"
#include "platform/wxFileName.h"
#include "platform/wxString.h"

namespace {

TSprite* SpriteOf(lua_State* L) {
    TSprite* sprite = *CheckSpriteArg(L, 1);
    // luaL_argerror does not return, so callers can use the result without a null test.
    if (!sprite) luaL_argerror(L, 1, "sprite already collected");
    return sprite;
}

// Backslashes become '/' and "//" collapses.
TUtf8String NormalizedPath(const char* text) {
    wxString path = wxString::FromCStr(text);
    NormalizePath(path);
    return TUtf8String(path);
}

std::string SlashPath(const TSprite& sprite) {
    std::string path = sprite.path.c_str();
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

int CreateSprite(lua_State* L) {
    // The argument is checked before the TSprite exists, since Lua's error may jump past C++
    // destructors.
    const char* path = luaL_checkstring(L, 1);
    TSprite sprite;
    sprite.path = NormalizedPath(path);
    PushSprite(L, sprite);
    return 1;
}

// The constructor as the method table's __call: the table comes first.
int CallConstructor(lua_State* L) {
    // Lua passes the called value first and the path second; dropping the first puts the path at
    // 1, where CreateSprite reads it.
    lua_remove(L, 1);
    return CreateSprite(L);
}

int GetPath(lua_State* L) {
    lua_pushstring(L, SlashPath(*SpriteOf(L)).c_str());
    return 1;
}

int SetPath(lua_State* L) {
    TSprite* sprite = SpriteOf(L);
    // Anything but a real string, a number included, leaves the path unchanged without an error.
    if (lua_type(L, 2) == LUA_TSTRING) sprite->path = NormalizedPath(lua_tostring(L, 2));
    return 0;
}

int GetPosition(lua_State* L) {
    PushLuaPointTable(L, SpriteOf(L)->position);
    return 1;
}

// A member that is missing or no number counts as 0.
int32_t NumberMember(lua_State* L, const char* key) {
    lua_pushstring(L, key);
    lua_gettable(L, 2);
    // Lua's conversion also accepts numeric text, so "12" counts as 12.
    int32_t value = TruncateToInt32(lua_tonumberx(L, -1, nullptr));
    lua_pop(L, 1);
    return value;
}

int SetPosition(lua_State* L) {
    TSprite* sprite = SpriteOf(L);
    if (!lua_istable(L, 2)) return 0;
    // Both members are read before the position is assigned, so an error raised by an __index
    // metamethod leaves it untouched. {x = 5} gives (5,0); the old y is not kept.
    int32_t x = NumberMember(L, "x");
    int32_t y = NumberMember(L, "y");
    sprite->position = wxPoint(x, y);
    return 0;
}

bool PictureInfo(const TSprite& sprite, TPictureInfo& info) {
    return LuaHooks().pictureInfo && LuaHooks().pictureInfo(sprite, info);
}

int GetSize(lua_State* L) {
    TPictureInfo info;
    // Resetting drops whatever a failing hook had already written, so the size is that of a
    // default TPictureInfo.
    if (!PictureInfo(*SpriteOf(L), info)) info = TPictureInfo();
    lua_createtable(L, 0, 2);
    lua_pushinteger(L, info.width);
    lua_setfield(L, -2, "x");
    lua_pushinteger(L, info.height);
    lua_setfield(L, -2, "y");
    return 1;
}

int GetInnerRect(lua_State* L) {
    TPictureInfo info;
    // Without picture information or a part the script gets no result, which reads as nil in an
    // assignment.
    if (!PictureInfo(*SpriteOf(L), info) || !info.hasPart) return 0;
    PushLuaRectTable(L, info.firstPart);
    return 1;
}

int SpriteToString(lua_State* L) {
    const TSprite& sprite = *SpriteOf(L);
    if (!sprite.path.HasText() || !*sprite.path.c_str()) {
        lua_pushliteral(L, "Sprite: Empty");
        return 1;
    }
    TPictureInfo info;
    if (!PictureInfo(sprite, info)) info = TPictureInfo();
    // lua_pushfstring reads an int for each %d, hence the casts. A sprite at (5,0) with path
    // a\b.png and a 32 by 16 picture gives "Sprite: path a/b.png, width 32, height 16, pos (5,0)".
    lua_pushfstring(L, "Sprite: path %s, width %d, height %d, pos (%d,%d)", SlashPath(sprite).c_str(),
                    static_cast<int>(info.width), static_cast<int>(info.height),
                    static_cast<int>(sprite.position.x), static_cast<int>(sprite.position.y));
    return 1;
}

int CollectSprite(lua_State* L) {
    // Takes the block itself rather than SpriteOf, so a second collection deletes null, which does
    // nothing, instead of raising an error.
    TSprite** block = CheckSpriteArg(L, 1);
    delete *block;
    *block = nullptr;
    return 0;
}

} // namespace

void RegisterSpriteType(lua_State* L) {
    luaL_newmetatable(L, kSpriteMetatable);
    const luaL_Reg methods[] = {{"__tostring", SpriteToString}, {"__gc", CollectSprite},
                                {"setPath", SetPath},           {"getPath", GetPath},
                                {"getSize", GetSize},           {"getInnerRect", GetInnerRect},
                                {"setPosition", SetPosition},   {"getPosition", GetPosition},
                                {"__call", CallConstructor},    {nullptr, nullptr}};
    luaL_setfuncs(L, methods, 0);
    // The metatable is its own __index, which is how sprite:getPath() finds its method.
    lua_pushvalue(L, -1);
    lua_setfield(L, -2, "__index");
    lua_pushvalue(L, -1);
    lua_setfield(L, -2, "__metatable");
    lua_pop(L, 1);
    lua_register(L, "createSprite", CreateSprite);
}

void PushSprite(lua_State* L, const TSprite& sprite) {
    // The userdata is made first, so a Lua error while making it leaves no sprite allocated. From
    // then on the block owns the copy until CollectSprite deletes it.
    TSprite** block = NewEngineUserdata<TSprite>(L, kSpriteUserdata, 1);
    *block = new TSprite(sprite);
}

TSprite** CheckSpriteArg(lua_State* L, int index) {
    return CheckEngineUserdata<TSprite>(L, index, kSpriteUserdata);
}
