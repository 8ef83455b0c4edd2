// The game's "getActionText" function gets the composed action text and the
// mouse position and replaces the text; a function that fails or gives no
// string leaves the composed text.

#include "game/control/tests/GameControlFixture.h"
#include "game/scenes/TObjectUnderCursor.h"
#include "lua/LuaApi.h"
#include "lua/LuaEnvironment.h"
#include "lua/LuaRunners.h"
#include "lua/LuaState.h"

#include <gtest/gtest.h>

namespace {

class ActionTextHook : public controltest::GameControlTest {
protected:
    void SetUp() override {
        GameControlTest::SetUp();
        ASSERT_TRUE(SaveAndLoad("hook.keb"));
        ASSERT_TRUE(SetupLuaEnvironment(control->GetGame(), L"", L""));
        ASSERT_TRUE(RunLuaString(
            "function framed(mouse, text) return '[' .. text .. ']' .. mouse.x .. ',' .. mouse.y end\n"
            "function broken(mouse, text) error('no') end\n"
            "function silent(mouse, text) end"));
    }
    void TearDown() override {
        CloseLuaState();
        GameControlTest::TearDown();
    }
};

TEST_F(ActionTextHook, TheHookReplacesTheTextOnlyWithAString) {
    TObjectUnderCursor& state = control->GetObjectUnderCursor();
    struct Case {
        const char* hook;
        const char* expected;
    };
    for (const Case& c : {Case{"", ""}, Case{"framed", "[]0,0"}, Case{"broken", ""}, Case{"silent", ""},
                          Case{"missing", ""}}) {
        SCOPED_TRACE(c.hook);
        state.SetActionTextHook(c.hook);
        EXPECT_EQ(GetActionTextHook(state).ToUtf8(), c.expected);
        EXPECT_EQ(state.actionText.ToUtf8(), c.expected);
    }
}

} // namespace
