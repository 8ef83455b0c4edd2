// The runner under the typed door: the text alone reaches it, a data
// link's setters write the texts the value writers wrote, a made object
// comes back from its result, texts of any bytes arrive in Lua unchanged,
// and without a command layer the text is logged as failed.

#include <lua.hpp>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "datalayer/EditCommand.h"
#include "datalayer/EditorData.h"
#include "datalayer/TDataLink.h"
#include "lua/TScriptValue.h"
#include "platform/Log.h"
#include "platform/tests/LogCapture.h"
#include "platform/wxFileName.h"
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
        SetCommandRunner([this](const wxString& text, TScriptValue** result) {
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

// A bound control's setters: each one setValue of the link's object and
// field, as the value writers wrote it.
TEST_F(CommandRunner, ALinksSettersWriteTheTextsOfTheValueWriters) {
    TDataLink* link = new TDataLink(scene, xn::SceneIsMenu);
    const TTesObjRef any = root->GetAnyObject();
    const std::vector<float> floats = {0.5f, 2.0f};
    const std::vector<int32_t> ints = {1, -2};
    const std::vector<TRect> rects = {TRect(1, 2, 3, 4), TRect(5, 6, 7, 8)};
    const std::vector<TUtf8String> texts = {TUtf8String::FromCStr("a%d"), TUtf8String::FromCStr("b")};
    const std::pair<std::function<void()>, std::string> cases[] = {
        {[&] { link->SetIntValue(-12); }, "setValue(VSceneIsMenu,-12,'(4,0)')"},
        {[&] { link->SetFloatValue(0.5f); }, "setValue(VSceneIsMenu,0.5,'(4,0)')"},
        {[&] { link->SetFloatList(floats); }, "setValue(VSceneIsMenu,{0.500000,2.000000},'(4,0)')"},
        {[&] { link->SetBoolValue(true); }, "setValue(VSceneIsMenu,true,'(4,0)')"},
        {[&] { link->SetIntList(std::vector<int32_t>()); }, "setValue(VSceneIsMenu,{},'(4,0)')"},
        {[&] { link->SetStringList(std::vector<TUtf8String>()); }, "setValue(VSceneIsMenu,{},'(4,0)')"},
        {[&] { link->SetRectList(std::vector<TRect>()); }, "setValue(VSceneIsMenu,{},'(4,0)')"},
        {[&] { link->SetIntList(ints); }, "setValue(VSceneIsMenu,{1,-2},'(4,0)')"},
        {[&] { link->SetRectValue(TRect(1, 2, 3, 4)); },
         "setValue(VSceneIsMenu,{x=1,y=2,width=3,height=4},'(4,0)')"},
        {[&] { link->SetRectList(rects); },
         "setValue(VSceneIsMenu,{{x=1,y=2,width=3,height=4},{x=5,y=6,width=7,height=8}},'(4,0)')"},
        {[&] { link->SetPointValue(wxPoint(-3, 9)); }, "setValue(VSceneIsMenu,{x=-3,y=9},'(4,0)')"},
        {[&] { link->SetLinkValue(TTesObjRef()); }, "setValue(VSceneIsMenu,'(-1,-1)','(4,0)')"},
        {[&] { link->SetLinkValue(any); }, "setValue(VSceneIsMenu,'(-2,-2)','(4,0)')"},
        {[&] { link->SetStringValue(L"50% 'off' \\ ]]"); },
         "setValue(VSceneIsMenu,\"50% 'off' \\\\ ]]\",'(4,0)')"},
        {[&] { link->SetStringList(texts); }, "setValue(VSceneIsMenu,{\"a%d\",\"b\"},'(4,0)')"},
        {[&] { link->SetPathValue(wxFileName(L"pictures\\a.png")); },
         "setValue(VSceneIsMenu,\"pictures/a.png\",'(4,0)')"},
    };
    for (const auto& [write, text] : cases) {
        write();
        EXPECT_EQ(Last(), text);
    }
    TDataLink::Delete(link);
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
