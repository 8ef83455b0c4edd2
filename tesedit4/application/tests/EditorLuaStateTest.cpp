/*
 * Checks two script-facing parts of the editor, audio methods called from Lua and the render
 * hooks, against a Lua state that each test sets up over its own game root and closes afterwards.
 */
#include "application/PlayerOnlyScriptStubs.h"

#include "data/schema/GameTables.h"
#include "data/schema/RegisterXmlNames.h"
#include "data/schema/TTessarlineGame.h"
#include "lua/LuaEnvironment.h"
#include "lua/LuaState.h"
#include "lua/ObjectUserdata.h"
#include "render/renderer/RenderOptions.h"

#include <gtest/gtest.h>
#include <lua.hpp>

namespace {

class EditorLuaState : public ::testing::Test {
protected:
    TTessarlineGame root;
    void SetUp() override {
        RegisterXmlNames();
        ASSERT_TRUE(SetupLuaEnvironment(&root, wxString(), wxString()));
    }
    void TearDown() override { CloseLuaState(); }
};

TEST_F(EditorLuaState, AudioMethodsOfAnObjectPushNoValues) {
    const TTesObjRef bus = root.CreateObject(eAudioBusses, TTesObjRef(), -1, true);
    lua_State* L = EngineLuaState();
    for (const char* method : {"start", "stop", "stopAll"}) {
        SCOPED_TRACE(method);
        const int base = lua_gettop(L);
        LuaPushObject(L, bus);
        lua_getfield(L, -1, method);
        ASSERT_TRUE(lua_isfunction(L, -1));
        // Moves the method below the object, the order lua_pcall expects: function first, then its
        // one argument.
        lua_insert(L, -2);
        ASSERT_EQ(lua_pcall(L, 1, LUA_MULTRET, 0), LUA_OK) << lua_tostring(L, -1);
        // The call consumes the function and its argument and keeps every result, so a top back at
        // base means that nothing was returned.
        EXPECT_EQ(lua_gettop(L), base);
        lua_settop(L, base);
    }
}

TEST_F(EditorLuaState, TheRenderHooksThatCallLuaAreEmptied) {
    // Fetched before the hooks are emptied, or there would be no player hook left to compare with.
    const TShaderDrawCallbackHook player = GetShaderDrawCallbackHook();
    ASSERT_NE(player, nullptr);
    EmptyScriptRenderHooks();
    const TShaderDrawCallbackHook editor = GetShaderDrawCallbackHook();
    ASSERT_NE(editor, nullptr);
    EXPECT_NE(editor, player);
    // A callback the game never defined would raise in the player's hook.
    const float quad[16] = {};
    editor("undefinedCallback", quad, 1, 1, nullptr);
    EXPECT_EQ(lua_gettop(EngineLuaState()), 0);
}

} // namespace
