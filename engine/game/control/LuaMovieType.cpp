// Movies for scripts: the "Tessarline.TMovie" userdata movieOpen returns,
// owning its player (finish or collection closes and frees it; a player
// that has ended answers nothing more), openedVideos, which lists every live
// player, and playObjectMovie, which starts a video on a scene object.

#include "data/schema/GameTables.h"
#include "game/control/GameLuaLibrary.h"
#include "game/control/LuaMethodLookup.h"
#include "game/control/TGameControl.h"
#include "game/objects/ObjectScriptOperations.h"
#include "lua/EngineUserdata.h"
#include "lua/LuaApi.h"
#include "lua/LuaTableShapes.h"
#include "lua/ObjectUserdata.h"
#include "lua/TespathPrefix.h"
#include "sound/TMoviePlayer.h"

#include <string>

namespace {

constexpr const char* kMovieMetatable = "Tessarline.TMovie";
constexpr TUserdataType kMovieUserdata{kMovieMetatable};

// Gives the address of the stored pointer and not the player, so that Finish can clear it inside
// the userdata.
TMoviePlayer** MovieSlot(lua_State* L) {
    return &static_cast<TUserdataBlock<TMoviePlayer>*>(
                CheckUserdataBlockOr(L, 1, kMovieUserdata, sizeof(TUserdataBlock<TMoviePlayer>), "invalid object"))
                ->pointer;
}

// The player while it plays; null once finished or ended.
TMoviePlayer* Playing(lua_State* L) {
    TMoviePlayer* player = *MovieSlot(L);
    return player && player->IsOpen() ? player : nullptr;
}

// The call stack of the script that opened the movie, for openedVideos.
std::string Traceback(lua_State* L) {
    // A script state may lack the debug library, and the traceback may fail; both give an empty
    // text. Each path leaves the stack as it was, which MovieOpen relies on to return the userdata
    // from the top.
    lua_getglobal(L, "debug");
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return std::string();
    }
    lua_getfield(L, -1, "traceback");
    // Takes the debug table from under the function, so that the single pop at the end balances
    // the stack.
    lua_remove(L, -2);
    std::string text;
    if (lua_pcall(L, 0, 1, 0) == LUA_OK && lua_isstring(L, -1)) text = lua_tostring(L, -1);
    lua_pop(L, 1);
    return text;
}

TMovieOptions GameMovieOptions() {
    TGameControl* control = GetGameControl();
    return control ? MovieOptionsOf(control->GetGame()->GetGameObject(), TTesObjRef()) : TMovieOptions();
}

// The userdata owns the player from before it is opened, so collection frees it whatever Open
// does. The script gets the userdata even if the file did not open; its methods then answer
// nothing, because Playing gives null.
int MovieOpen(lua_State* L) {
    const std::string file = WithoutTespath(luaL_checkstring(L, 1));
    TMoviePlayer* player = new TMoviePlayer();
    *NewEngineUserdata<TMoviePlayer>(L, kMovieUserdata, 0) = player;
    player->Open(file, GameMovieOptions());
    player->creationCallStack = Traceback(L);
    return 1;
}

// Serves both movie:finish() and collection. It takes the slot and not Playing, so a player that
// has ended is freed too, and the cleared slot makes a second run, such as collection after
// finish, do nothing.
int Finish(lua_State* L) {
    TMoviePlayer** slot = MovieSlot(L);
    if (*slot) (*slot)->Close();
    delete *slot;
    *slot = nullptr;
    return 0;
}

float NumberOr(lua_State* L, int index, float fallback) {
    return static_cast<float>(luaL_optnumber(L, index, fallback));
}

// Missing arguments become position 0, 0 and size -1, -1, which StartInRect receives as they are.
int Draw(lua_State* L) {
    TMoviePlayer* player = Playing(L);
    if (!player) return 0;
    lua_pushboolean(L, player->StartInRect(NumberOr(L, 2, 0), NumberOr(L, 3, 0), NumberOr(L, 4, -1),
                                           NumberOr(L, 5, -1)));
    return 1;
}

int Seek(lua_State* L) {
    // The argument is checked only while the movie plays; afterwards even a wrong one is ignored.
    if (TMoviePlayer* player = Playing(L)) player->Seek(static_cast<float>(luaL_checknumber(L, 2)));
    return 0;
}

int GetDuration(lua_State* L) {
    TMoviePlayer* player = Playing(L);
    if (!player) return 0;
    lua_pushnumber(L, player->GetDuration());
    return 1;
}

int GetTime(lua_State* L) {
    TMoviePlayer* player = Playing(L);
    if (!player) return 0;
    lua_pushnumber(L, player->GetTime());
    return 1;
}

// Both give back the top of the stack: the movie itself for movie:pause().
template <bool Pause> int PauseOrResume(lua_State* L) {
    TMoviePlayer* player = Playing(L);
    if (!player) return 0;
    Pause ? player->Pause() : player->Resume();
    return 1;
}

int MovieIndex(lua_State* L) {
    // Methods come before the test for a playing movie, so movie:finish() still resolves on one
    // that has ended. Width and height need an open player and are nil otherwise.
    if (PushMetatableMethod(L, kMovieMetatable)) return 1;
    TMoviePlayer* player = Playing(L);
    if (!player || lua_type(L, 2) != LUA_TSTRING) return 0;
    const std::string key = lua_tostring(L, 2);
    if (key == "width") lua_pushinteger(L, player->GetWidth());
    else if (key == "height") lua_pushinteger(L, player->GetHeight());
    else return 0;
    return 1;
}

// An element of a colour table: an integer, 0 when not a number, cut to
// eight bits.
uint8_t ColourElement(lua_State* L, int index) {
    lua_rawgeti(L, 3, index);
    // The cast keeps the low eight bits and does not clamp: 256 becomes 0, 300 becomes 44 and -1
    // becomes 255.
    const auto value = static_cast<uint8_t>(lua_isnumber(L, -1) ? lua_tointeger(L, -1) : 0);
    lua_pop(L, 1);
    return value;
}

// An assignment counts only if both the key and the type of its value fit: a number for "blend", a
// table for "color", a boolean for "loop". Others are dropped without an error and are not stored.
int MovieNewIndex(lua_State* L) {
    TMoviePlayer* player = Playing(L);
    if (!player || lua_type(L, 2) != LUA_TSTRING) return 0;
    const std::string key = lua_tostring(L, 2);
    const int type = lua_type(L, 3);
    if (type == LUA_TNUMBER && key == "blend")
        player->SetBlendMode(static_cast<int32_t>(lua_tonumber(L, 3)));
    else if (type == LUA_TTABLE && key == "color")
        player->SetColor(ColourElement(L, 1), ColourElement(L, 2), ColourElement(L, 3), ColourElement(L, 4));
    else if (type == LUA_TBOOLEAN && key == "loop")
        player->SetLoop(lua_toboolean(L, 3) != 0);
    return 0;
}

void SetStringField(lua_State* L, const char* name, const std::string& value) {
    lua_pushlstring(L, value.data(), value.size());
    lua_setfield(L, -2, name);
}

// Builds a Lua list counted from 1, with one table for each live player, including those opened by
// other means than movieOpen if MoviePlayers lists them.
int OpenedVideos(lua_State* L) {
    lua_newtable(L);
    lua_Integer index = 1;
    for (const TMoviePlayer* player : MoviePlayers()) {
        lua_createtable(L, 0, 3);
        SetStringField(L, "video", player->GetPath());
        SetStringField(L, "file", player->GetResolvedPath());
        SetStringField(L, "callstack", player->creationCallStack);
        lua_rawseti(L, -2, index++);
    }
    return 1;
}

int PlayObjectMovie(lua_State* L) {
    // Copied out of the userdata, as the next line takes it off the stack and it may then be
    // collected.
    const TTesObjRef object(*CheckObjectArg(L, 1));
    // Moves the remaining arguments down by one: file 1, blend 2, value 3, position 4, loop 5 and
    // callback 6.
    lua_remove(L, 1);
    if (object.IsEmpty() || object.GetRef().tableIndex != eObjects) return 0;
    const std::string file = luaL_checkstring(L, 1);
    const bool blend = lua_toboolean(L, 2) != 0;
    const auto value = static_cast<float>(luaL_checknumber(L, 3));
    wxPoint position;
    ReadLuaPointTable(L, position, 4);
    const bool loop = lua_toboolean(L, 5) != 0;
    // Only a movie this call started takes the callback: one already
    // playing keeps its own, which would otherwise be overwritten unreleased.
    TMoviePlayer* player = StartObjectMovie(object, file, blend, position, loop, value);
    if (player && lua_isfunction(L, 6)) {
        // luaL_ref pops the value it stores, so a copy is pushed for it. The registry reference
        // keeps the function alive after this call returns.
        lua_pushvalue(L, 6);
        player->finishLuaReference = luaL_ref(L, LUA_REGISTRYINDEX);
    }
    return 0;
}

const luaL_Reg kMovieMethods[] = {
    {"draw", Draw},
    {"finish", Finish},
    {"seek", Seek},
    {"getDuration", GetDuration},
    {"getTime", GetTime},
    {"pause", PauseOrResume<true>},
    {"resume", PauseOrResume<false>},
    {"__index", MovieIndex},
    {"__newindex", MovieNewIndex},
    {"__gc", Finish},
    {nullptr, nullptr},
};

} // namespace

// Methods and metamethods share one metatable, whose __index is MovieIndex and not the table
// itself; that is why a method name has to be looked up by PushMetatableMethod. The three opening
// functions become globals.
void RegisterMovieType(lua_State* L) {
    luaL_newmetatable(L, kMovieMetatable);
    luaL_setfuncs(L, kMovieMethods, 0);
    lua_pop(L, 1);
    lua_register(L, "movieOpen", MovieOpen);
    lua_register(L, "openedVideos", OpenedVideos);
    lua_register(L, "playObjectMovie", PlayObjectMovie);
}
