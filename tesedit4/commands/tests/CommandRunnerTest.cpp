// The runner under the typed door: a made object comes back from its
// result, texts of any bytes arrive in Lua unchanged, and without a command
// layer the text is logged as failed. The value writers' texts are
// ValueWritersTest's.

#include <lua.hpp>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "datalayer/EditCommand.h"
#include "datalayer/EditorData.h"
#include "lua/TScriptValue.h"
#include "platform/Log.h"
#include "platform/tests/LogCapture.h"
#include "platform/wxString.h"

namespace {

// A game root with no command layer: what reaches the layer is the test's
// runner's to see.
class CommandRunner : public ::testing::Test {
protected:
    void SetUp() override {
        oldLevel = GetLogLevel();
        SetLogLevel(3);
        root = std::make_unique<TTessarlineGame>();
        SetTessarline(root.get());
        scene = root->CreateObject(eScenes, root->GetGameObject(), xn::GameSceneLinks, true);
        SetCommandRunner([this](const wxString& text, TScriptValue** result, int32_t, const wxString&) {
            commands.push_back(text.ToUtf8());
            if (result) *result = &lastResult;
            return true;
        });
    }
    void TearDown() override {
        SetCommandRunner(nullptr);
        scene.Reset();
        SetTessarline(nullptr);
        root.reset();
        SetLogLevel(oldLevel);
    }
    std::string Last() const { return commands.empty() ? std::string() : commands.back(); }

    std::unique_ptr<TTessarlineGame> root;
    TTesObjRef scene;
    std::vector<std::string> commands;
    TScriptValue lastResult;
    LogCapture log;
    int oldLevel = 0;
};

TEST_F(CommandRunner, TheObjectMadeComesBackFromTheResult) {
    TTesObjRef made = root->CreateObject(eObjects, scene, xn::SceneObjects, true);
    lastResult.SetObject(made);
    EXPECT_EQ(TEditCommand::CreateObject(eObjects, scene, xn::SceneObjects).RunForObject(), made);
    EXPECT_EQ(Last(), "createObject(eObjects,'(4,0)',VSceneObjects)");
    lastResult.SetInt(3);
    EXPECT_TRUE(TEditCommand::CreateObject(eObjects, scene, xn::SceneObjects).RunForObject().IsEmpty())
        << "a result that is no object gives none";
}

// Lua's own reading of the written text: the command's argument.
std::string ArgumentLuaReads(const std::string& command) {
    lua_State* L = luaL_newstate();
    std::string received;
    lua_pushlightuserdata(L, &received);
    lua_pushcclosure(
        L,
        [](lua_State* state) -> int {
            auto* out = static_cast<std::string*>(lua_touserdata(state, lua_upvalueindex(1)));
            const int at = lua_istable(state, 2) ? (lua_rawgeti(state, 2, 1), -1) : 2;
            size_t length = 0;
            const char* bytes = lua_tolstring(state, at, &length);
            if (bytes) out->assign(bytes, length);
            return 0;
        },
        1);
    lua_setglobal(L, "setValue");
    lua_pushinteger(L, 1);
    lua_setglobal(L, "VSceneIsMenu");
    const bool ran = luaL_loadbufferx(L, command.data(), command.size(), "command", "t") == LUA_OK &&
                     lua_pcall(L, 0, 0, 0) == LUA_OK;
    if (!ran) received = std::string("<error> ") + lua_tostring(L, -1);
    lua_close(L);
    return received;
}

TEST_F(CommandRunner, ATextOfAnyCharactersArrivesInLuaAsTheSameBytes) {
    wxString text = L"'\\\n\r";
    for (wchar_t c = 1; c <= 255; ++c)
        text += c;
    text += L"\\'\"]]";
    const std::string bytes = text.ToUtf8();
    const auto write = [this](const TCommandValue& value) {
        TEditCommand::SetValue(scene, xn::SceneIsMenu, value).Run();
        return ArgumentLuaReads(Last());
    };
    EXPECT_EQ(write(TCommandValue::Text(text)), bytes);
    EXPECT_EQ(write(TCommandValue::List({TCommandValue::Text(text)})), bytes);
    EXPECT_EQ(write(TCommandValue::Path(L"a'b\nc")), "a'b\nc");
}

TEST_F(CommandRunner, WithoutACommandLayerTheTextIsLoggedAsFailed) {
    SetCommandRunner(nullptr);
    EXPECT_FALSE(TEditCommand::SetValue(scene, xn::SceneIsMenu, TCommandValue::Int(1)).Run());
    EXPECT_NE(log.Text().find("Command string: setValue(VSceneIsMenu,1,'(4,0)')"), std::string::npos);
}

} // namespace
