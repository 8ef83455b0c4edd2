#pragma once

// A game control with the player's script commands registered, the log
// captured, and helpers that run Lua code and tell which error it raised.

#include "game/actions/ActionPartRegistries.h"
#include "game/actions/commands/PlayerCommands.h"
#include "game/control/tests/GameControlFixture.h"
#include "lua/CommandSystem.h"
#include "lua/LuaApi.h"
#include "lua/LuaState.h"
#include "platform/tests/LogCapture.h"
#include "render/renderer/RenderOptions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class PlayerCommandsFixture : public controltest::GameControlTest {
protected:
    void SetUp() override {
        GameControlTest::SetUp();
        ASSERT_TRUE(InitScriptCommands(control->GetGame(), L"", L""));
        log = std::make_unique<LogCapture>();
    }
    void TearDown() override {
        log.reset();
        ShutdownCommandSystem();
        ClearActionPartRegistries();
        PassChains().clear();
        GameControlTest::TearDown();
    }

    // The Lua error the code raises; empty when it runs through.
    static std::string ErrorOf(const std::string& code) {
        lua_State* L = EngineLuaState();
        if (luaL_loadstring(L, code.c_str()) != LUA_OK || lua_pcall(L, 0, 0, 0) != LUA_OK) {
            std::string message = lua_tostring(L, -1);
            lua_pop(L, 1);
            return message;
        }
        return std::string();
    }
    static bool Raises(const std::string& code, const std::string& message) {
        return ErrorOf(code).find(message) != std::string::npos;
    }
    bool Logged(const std::string& text) { return log->Text().find(text) != std::string::npos; }
    // A fresh capture, for a case of a table.
    void RestartLog() {
        log.reset(); // the old capture lets go of the log before the new one takes it
        log = std::make_unique<LogCapture>();
    }

    std::unique_ptr<LogCapture> log;
};
