// The value writers: the command text of each kind of value, the mark and
// caption handed on, and texts of any bytes arriving in Lua unchanged.

#include <lua.hpp>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DataLayerFixture.h"
#include "datalayer/TDataLink.h"
#include "datalayer/ValueWriters.h"
#include "lua/TScriptValue.h"
#include "platform/wxFileName.h"
#include "platform/wxString.h"

namespace {

// Checks the script commands that the value writers produce, without running them in the editor.
// The fixture installs a command runner that records each text with its mark and caption and hands
// back lastResult, so a test can choose what a command seems to return. Most tests compare the
// recorded text with the expected one; the test of arbitrary characters runs it in a real Lua
// state and compares the bytes that arrive. The last test takes the runner away and looks at the
// log instead.
struct TRecordedCommand {
    std::string text;
    int32_t mark;
    std::string caption;
};

class ValueWriters : public dltest::DataLayerTest {
protected:
    void SetUp() override {
        DataLayerTest::SetUp();
        // This is the object that '(4,0)' names in the expected texts.
        scene = Make(eScenes, "Hall", Game(), xn::GameSceneLinks);
        SetCommandRunner([this](const wxString& text, TScriptValue** result, int32_t mark, const wxString& caption) {
            commands.push_back({text.ToUtf8(), mark, caption.ToUtf8()});
            // A caller that wants no result passes null. The pointer handed out leads to a member,
            // so it stays valid for the whole test.
            if (result) *result = &lastResult;
            return true;
        });
    }
    void TearDown() override {
        // The runner holds a pointer to this fixture, so it must go before the fixture does.
        SetCommandRunner(nullptr);
        DataLayerTest::TearDown();
    }
    // With no command recorded this gives an empty text, so a writer that sent nothing fails the
    // comparison instead of reading from an empty vector.
    std::string Last() const { return commands.empty() ? std::string() : commands.back().text; }

    TTesObjRef scene;
    std::vector<TRecordedCommand> commands;
    TScriptValue lastResult;
};

TEST_F(ValueWriters, EachValueKindHasItsText) {
    const TTesObjRef s = scene;
    const int32_t f = xn::SceneIsMenu;
    // Each entry holds a call that runs only in the loop below, with its expected text. The same
    // 0.5 is written as 0.5 alone but as 0.500000 in a list. An empty link becomes '(-1,-1)' and
    // the any-object '(-2,-2)'. Percent signs must come through as plain text, and a path's
    // backslash turns into a slash.
    const std::pair<std::function<void()>, std::string> cases[] = {
        {[&] { RunSetValueCommand(s, f, -12, 0, L""); }, "setValue(VSceneIsMenu,-12,'(4,0)')"},
        {[&] { RunSetFloatValueCommand(s, f, 0.5f, 0, L""); }, "setValue(VSceneIsMenu,0.5,'(4,0)')"},
        {[&] { RunSetFloatListCommand(s, f, {0.5f, 2.0f}, 0, L""); },
         "setValue(VSceneIsMenu,{0.500000,2.000000},'(4,0)')"},
        {[&] { RunSetBoolValueCommand(s, f, true, 0, L""); }, "setValue(VSceneIsMenu,true,'(4,0)')"},
        {[&] { RunSetBoolValueCommand(s, f, false, 0, L""); }, "setValue(VSceneIsMenu,false,'(4,0)')"},
        {[&] { RunSetIntListCommand(s, f, {}, 0, L""); }, "setValue(VSceneIsMenu,{},'(4,0)')"},
        {[&] { RunSetStringListCommand(s, f, {}, 0, L""); }, "setValue(VSceneIsMenu,{},'(4,0)')"},
        {[&] { RunSetRectListCommand(s, f, {}, 0, L""); }, "setValue(VSceneIsMenu,{},'(4,0)')"},
        {[&] { RunSetFloatListCommand(s, f, {}, 0, L""); }, "setValue(VSceneIsMenu,{},'(4,0)')"},
        {[&] { RunSetIntListCommand(s, f, {1, -2}, 0, L""); }, "setValue(VSceneIsMenu,{1,-2},'(4,0)')"},
        {[&] { RunSetRectValueCommand(s, f, TRect(1, 2, 3, 4), 0, L""); },
         "setValue(VSceneIsMenu,{x=1,y=2,width=3,height=4},'(4,0)')"},
        {[&] { RunSetRectListCommand(s, f, {TRect(1, 2, 3, 4), TRect(5, 6, 7, 8)}, 0, L""); },
         "setValue(VSceneIsMenu,{{x=1,y=2,width=3,height=4},{x=5,y=6,width=7,height=8}},'(4,0)')"},
        {[&] { RunSetPointValueCommand(s, f, wxPoint(-3, 9), 0, L""); }, "setValue(VSceneIsMenu,{x=-3,y=9},'(4,0)')"},
        {[&] { RunSetLinkValueCommand(s, f, TTesObjRef(), 0, L""); }, "setValue(VSceneIsMenu,'(-1,-1)','(4,0)')"},
        {[&] { RunSetLinkValueCommand(s, f, s.GetRoot()->GetAnyObject(), 0, L""); },
         "setValue(VSceneIsMenu,'(-2,-2)','(4,0)')"},
        {[&] { RunSetStringValueCommand(s, f, L"50% 'off'", 0, L""); },
         "setValue(VSceneIsMenu,\"50% 'off'\",'(4,0)')"},
        {[&] { RunSetStringListCommand(s, f, {TUtf8String::FromCStr("a%d"), TUtf8String::FromCStr("b")}, 0, L""); },
         "setValue(VSceneIsMenu,{\"a%d\",\"b\"},'(4,0)')"},
        {[&] { RunSetPathValueCommand(s, f, wxFileName(L"pictures\\a.png"), 0, L""); },
         "setValue(VSceneIsMenu,\"pictures/a.png\",'(4,0)')"},
        {[&] { RunSetNameCommand(s, L"Don't"); }, "setName('(4,0)',\"Don't\")"},
    };
    for (const auto& [write, text] : cases) {
        write();
        EXPECT_EQ(Last(), text);
    }
}

TEST_F(ValueWriters, TheLinkWritesToItsObjectAndFieldWithMarkAndCaption) {
    TDataLink* link = new TDataLink(scene, xn::SceneIsMenu);
    link->SetIntValue(3, 1, L"Group");
    // The link is deleted before the count is checked, so the single command also shows that
    // deleting writes nothing.
    TDataLink::Delete(link);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].text, "setValue(VSceneIsMenu,3,'(4,0)')");
    EXPECT_EQ(commands[0].mark, 1);
    EXPECT_EQ(commands[0].caption, "Group");
}

TEST_F(ValueWriters, CreateObjectReturnsTheObjectTheCommandGave) {
    TTesObjRef made = Make(eObjects, "Made");
    lastResult.SetObject(made);
    EXPECT_EQ(RunCreateObjectCommand(scene, xn::SceneObjects, eObjects, 1), made);
    EXPECT_EQ(Last(), "createObject(eObjects,'(4,0)',VSceneObjects)");
    EXPECT_EQ(commands.back().mark, 1);
    // A result that is a number and not an object must come back as an empty reference.
    lastResult.SetInt(3);
    EXPECT_TRUE(RunCreateObjectCommand(scene, xn::SceneObjects, eObjects, 0).IsEmpty());
}

// Lua's own reading of the written text: the command's argument.
std::string ArgumentLuaReads(const std::string& command) {
    // No standard libraries are opened; the command needs just the two globals set below.
    lua_State* L = luaL_newstate();
    std::string received;
    // The function registered below cannot capture, so the address of received travels as its
    // upvalue.
    lua_pushlightuserdata(L, &received);
    lua_pushcclosure(
        L,
        [](lua_State* state) -> int {
            auto* out = static_cast<std::string*>(lua_touserdata(state, lua_upvalueindex(1)));
            // The value is the second argument. For a string list the first element is pushed and
            // read from the top of the stack, at -1; otherwise the argument itself is read at 2.
            const int at = lua_istable(state, 2) ? (lua_rawgeti(state, 2, 1), -1) : 2;
            size_t length = 0;
            // The length comes from Lua, so the copy does not depend on a terminating zero. It is
            // taken at once because the bytes belong to the Lua state.
            const char* bytes = lua_tolstring(state, at, &length);
            if (bytes) out->assign(bytes, length);
            return 0;
        },
        1);
    lua_setglobal(L, "setValue");
    // The function never looks at its first argument, so any number will do here.
    lua_pushinteger(L, 1);
    lua_setglobal(L, "VSceneIsMenu");
    // Mode "t" accepts source text and no precompiled chunk. The call is made only if the text
    // loads.
    const bool ran = luaL_loadbufferx(L, command.data(), command.size(), "command", "t") == LUA_OK &&
                     lua_pcall(L, 0, 0, 0) == LUA_OK;
    // The message lies in the Lua state, so it is copied before the state closes; a command that
    // fails then shows its reason in the failed comparison.
    if (!ran) received = std::string("<error> ") + lua_tostring(L, -1);
    lua_close(L);
    return received;
}

TEST_F(ValueWriters, ATextOfAnyCharactersArrivesInLuaAsTheSameBytes) {
    // A line feed followed by a carriage return is a hard case: left raw in a Lua string, the pair
    // would be read as a single line break and one byte would be lost.
    wxString text = L"'\\\n\r";
    // Starts at 1, so no zero character is tried. Characters from 128 up take two bytes each in
    // UTF-8, which is why bytes are compared and not characters.
    for (wchar_t c = 1; c <= 255; ++c) text += c;
    // Ends with a backslash before a quote, and with the brackets that would close a long Lua
    // string.
    text += L"\\'\"]]";
    const std::string bytes = text.ToUtf8();
    RunSetStringValueCommand(scene, xn::SceneIsMenu, text, 0, L"");
    EXPECT_EQ(ArgumentLuaReads(Last()), bytes);
    RunSetStringListCommand(scene, xn::SceneIsMenu, {TUtf8String(text)}, 0, L"");
    EXPECT_EQ(ArgumentLuaReads(Last()), bytes);
    RunSetPathValueCommand(scene, xn::SceneIsMenu, wxFileName(L"a'b\nc"), 0, L"");
    EXPECT_EQ(ArgumentLuaReads(Last()), "a'b\nc");
}

TEST_F(ValueWriters, WithoutACommandLayerTheTextIsLoggedAsFailed) {
    // SetUp has installed the recording runner, so it must be removed to reach the case without
    // one.
    SetCommandRunner(nullptr);
    RunSetValueCommand(scene, xn::SceneIsMenu, 1, 0, L"");
    EXPECT_TRUE(Logged("Command string: setValue(VSceneIsMenu,1,'(4,0)')"));
}

} // namespace
