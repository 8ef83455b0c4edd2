// "Tessarline.TextScrollPane": the userdata createTextScrollPane returns,
// owning its pane; destroy or collection takes the pane off the screen and
// frees it.

#include "game/control/GameLuaLibrary.h"
#include "game/control/LuaMethodLookup.h"
#include "game/control/LuaTextScrollPane.h"
#include "lua/EngineUserdata.h"
#include "lua/LuaApi.h"
#include "lua/LuaTableShapes.h"
#include "lua/ObjectUserdata.h"
#include "lua/TespathPrefix.h"

#include <string>

namespace {

// The name ties three places together: the registration below, the check in PaneSlot and the
// method lookup in PaneIndex. All of them must use the same string.
constexpr const char* kPaneMetatable = "Tessarline.TextScrollPane";
constexpr TUserdataType kPaneUserdata{kPaneMetatable};

// Gives the address of the pointer inside the userdata rather than the pane, so that Destroy can
// clear it. The pointer is null once the pane is destroyed, although the script may still hold the
// userdata; callers test for that.
LuaTextScrollPane** PaneSlot(lua_State* L) {
    return &static_cast<TUserdataBlock<LuaTextScrollPane>*>(
                CheckUserdataBlockOr(L, 1, kPaneUserdata, sizeof(TUserdataBlock<LuaTextScrollPane>),
                                     "invalid object"))
                ->pointer;
}

LuaTextScrollPane* Pane(lua_State* L) {
    return *PaneSlot(L);
}

int CreateTextScrollPane(lua_State* L) {
    *NewEngineUserdata<LuaTextScrollPane>(L, kPaneUserdata, 0) = new LuaTextScrollPane();
    return 1;
}

// Serves both the script's destroy call and collection. A pane destroyed by hand is collected
// later as well; the cleared slot then makes the second delete a no-op.
int Destroy(lua_State* L) {
    LuaTextScrollPane** slot = PaneSlot(L);
    delete *slot; // leaves the shown panes and the button on its way
    *slot = nullptr;
    return 0;
}

int ShowPane(lua_State* L) {
    if (LuaTextScrollPane* pane = Pane(L)) pane->Show();
    return 0;
}

TTesObjRef ObjectArgument(lua_State* L, int index) {
    return TTesObjRef(*CheckObjectArg(L, index));
}

// The arguments are read before the pane is tested, so a wrong argument raises its Lua error even
// on a destroyed pane; with valid ones the call then does nothing.
int AddText(lua_State* L) {
    LuaTextScrollPane* pane = Pane(L);
    const TTesObjRef text = ObjectArgument(L, 2);
    const TTesObjRef font = ObjectArgument(L, 3);
    const auto colour = static_cast<int32_t>(luaL_checkinteger(L, 4));
    const auto indent = static_cast<int32_t>(luaL_checkinteger(L, 5));
    const auto spacing = static_cast<int32_t>(luaL_checkinteger(L, 6));
    const std::string picture = WithoutTespath(luaL_checkstring(L, 7));
    wxPoint offset;
    ReadLuaPointTable(L, offset, 8);
    // Absent or nil gives 0; a value of another type still raises an error.
    const auto alignment = static_cast<int32_t>(luaL_optinteger(L, 9, 0));
    if (pane) pane->AddText(text, font, colour, indent, spacing, picture, offset, alignment);
    return 0;
}

int PaneIndex(lua_State* L) {
    // Because __index is a function, Lua finds no methods by itself and even pane:show() comes
    // through here. The lookup precedes the null test, so methods still resolve on a destroyed
    // pane.
    if (PushMetatableMethod(L, kPaneMetatable)) return 1;
    LuaTextScrollPane* pane = Pane(L);
    if (!pane || lua_type(L, 2) != LUA_TSTRING) return 0;
    const std::string key = lua_tostring(L, 2);
    if (key == "scrollPosition") {
        lua_pushinteger(L, pane->scrollPosition);
        return 1;
    }
    if (key == "lineHeight") {
        lua_pushinteger(L, pane->GetLineHeight(0));
        return 1;
    }
    // No results: the script reads nil for an unknown key.
    return 0;
}

bool SetPicture(LuaTextScrollPane& pane, const std::string& key, const char* path) {
    static const std::pair<const char*, LuaTextScrollPane::Picture> kNames[] = {
        {"bg", LuaTextScrollPane::kBackground},
        {"scroll", LuaTextScrollPane::kThumb},
        {"scrollUp", LuaTextScrollPane::kUp},
        {"scrollDown", LuaTextScrollPane::kDown},
        {"scrollHover", LuaTextScrollPane::kThumbHover},
        {"scrollUpHover", LuaTextScrollPane::kUpHover},
        {"scrollDownHover", LuaTextScrollPane::kDownHover},
    };
    for (const auto& [name, picture] : kNames)
        if (key == name) {
            pane.SetPicture(picture, WithoutTespath(path));
            return true;
        }
    return false;
}

// The value sits at stack index 3, as in every __newindex call. An unknown key leaves the pane
// unchanged.
void SetRect(lua_State* L, LuaTextScrollPane& pane, const std::string& key) {
    TRect* target = key == "rect" ? &pane.rect
                    : key == "bg9R"   ? &pane.backgroundBorders
                    : key == "scroll9R" ? &pane.thumbBorders
                                        : nullptr;
    if (target) ReadLuaRectTable(L, *target, 3);
}

int PaneNewIndex(lua_State* L) {
    LuaTextScrollPane* pane = Pane(L);
    if (!pane || lua_type(L, 2) != LUA_TSTRING) return 0;
    const std::string key = lua_tostring(L, 2);
    // The value's type is decided before the key, so a known key with a value of the wrong type is
    // ignored without an error: padding = "10" goes to SetPicture, which has no such name.
    switch (lua_type(L, 3)) {
    case LUA_TBOOLEAN:
        if (key == "alwaysShowScrollbar") pane->alwaysShowScrollbar = lua_toboolean(L, 3) != 0;
        break;
    case LUA_TNUMBER:
        if (key == "padding") pane->padding = static_cast<int32_t>(lua_tointeger(L, 3));
        if (key == "scrollPosition") {
            // Clamped at once, so a script can assign a number beyond the content to reach its
            // end, and a negative one to reach the top. A fraction such as 2.5 has no integer form
            // and reads as 0.
            pane->scrollPosition = static_cast<int32_t>(lua_tointeger(L, 3));
            pane->ClampScroll();
        }
        break;
    case LUA_TSTRING:
        SetPicture(*pane, key, lua_tostring(L, 3));
        break;
    case LUA_TTABLE:
        SetRect(L, *pane, key);
        break;
    case LUA_TUSERDATA:
        if (key == "button") pane->button = ObjectArgument(L, 3);
        break;
    default:
        break;
    }
    return 0;
}

const luaL_Reg kPaneMethods[] = {
    {"destroy", Destroy}, {"show", ShowPane},          {"addText", AddText}, {"__index", PaneIndex},
    {"__newindex", PaneNewIndex}, {"__gc", Destroy}, {nullptr, nullptr},
};

} // namespace

void RegisterTextScrollPaneType(lua_State* L) {
    // luaL_newmetatable leaves the table on the stack for luaL_setfuncs; the pop restores the
    // balance.
    luaL_newmetatable(L, kPaneMetatable);
    luaL_setfuncs(L, kPaneMethods, 0);
    lua_pop(L, 1);
    lua_register(L, "createTextScrollPane", CreateTextScrollPane);
}
