// A game root with the game's Lua state set up over it, and small helpers to
// run Lua from a test and read what it left. Every test gets a fresh state
// and root and closes the state first, as the game does.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "lua/CommandTable.h"
#include "lua/LuaApi.h"
#include "lua/LuaEnvironment.h"
#include "lua/LuaState.h"
#include "platform/Log.h"
#include "platform/wxString.h"

// A 30 x 30 PNG of one colour.
inline constexpr const char kTestPng30[] = "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x1e\x00\x00\x00\x1e\x08\x06\x00\x00\x00\x3b\x30\xae\xa2\x00\x00\x00\x2a\x49\x44\x41\x54\x78\xda\xed\xcd\x21\x01\x00\x00\x08\x03\xb0\x47\x79\xff\x92\x10\x03\xc4\xc4\xf4\x32\xed\x5c\x88\x58\x2c\x16\x8b\xc5\x62\xb1\x58\x2c\x16\x8b\xff\xc6\x0b\x69\xf0\xe2\x62\x34\xa6\xb6\x3a\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";

class LuaTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetLogLevel(3);
        ASSERT_TRUE(SetupLuaEnvironment(&root, L"/home/u/app/", L""));
        L = EngineLuaState();
    }
    void TearDown() override {
        CloseLuaState();
        // The game's shut-down empties the command table with the state.
        ClearCommandTable();
        SetLogLevel(3);
    }

    // Runs a chunk; the empty text when it succeeded, else Lua's message.
    std::string Run(const std::string& code) {
        int top = lua_gettop(L);
        std::string error;
        if (luaL_loadstring(L, code.c_str()) != LUA_OK || lua_pcall(L, 0, 0, 0) != LUA_OK)
            error = lua_tostring(L, -1) ? lua_tostring(L, -1) : "(no message)";
        lua_settop(L, top);
        return error;
    }
    // The value of an expression through tostring.
    std::string Eval(const std::string& expression) {
        int top = lua_gettop(L);
        std::string text;
        if (luaL_loadstring(L, ("return tostring(" + expression + ")").c_str()) != LUA_OK ||
            lua_pcall(L, 0, 1, 0) != LUA_OK)
            text = std::string("error: ") + (lua_tostring(L, -1) ? lua_tostring(L, -1) : "");
        else
            text = lua_tostring(L, -1);
        lua_settop(L, top);
        return text;
    }
    bool True(const std::string& expression) { return Eval(expression) == "true"; }
    // Makes a global of an object.
    void SetGlobal(const char* name, const TTesObjRef& object);

    TTessarlineGame root;
    lua_State* L = nullptr;
};

inline TTesObjRef MakeObject(TTessarline& root, int32_t table, const char* name,
                             const TTesObjRef& parent = TTesObjRef(), int32_t field = -1) {
    TTesObjRef object = root.CreateObject(table, parent, field, false);
    object.SetName(TUtf8String::FromCStr(name));
    return object;
}
