// The runner under the typed door: the value writers, free functions and
// link members, write the texts of the door's makers and hand their group
// mark and caption on, a made object comes back from its result, texts of
// any bytes arrive in Lua unchanged, and without a command layer the text is
// logged as failed.

#include <lua.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "datalayer/EditCommand.h"
#include "datalayer/EditorData.h"
#include "datalayer/TDataLink.h"
#include "datalayer/ValueWriters.h"
#include "lua/TCommand.h"
#include "lua/TScriptValue.h"
#include "platform/Geometry.h"
#include "platform/Log.h"
#include "platform/tests/LogCapture.h"
#include "platform/wxFileName.h"
#include "platform/wxString.h"

namespace {

// A game root with no command layer: what reaches the layer is the test's
// runner's to see.
class CommandRunner : public ::testing::Test {
protected:
    // The scene made here has the reference '(4,0)', which the expected texts spell out; creating
    // another object before it could change them.
    void SetUp() override {
        oldLevel = GetLogLevel();
        SetLogLevel(3);
        root = std::make_unique<TTessarlineGame>();
        SetTessarline(root.get());
        scene = root->CreateObject(eScenes, root->GetGameObject(), xn::GameSceneLinks, true);
        // Stands in for the command layer: it records the text, mark and caption and reports
        // success, but changes no data. A test therefore checks what was sent, not what the store
        // made of it.
        SetCommandRunner(
            [this](const wxString& text, TScriptValue** result, int32_t mark, const wxString& caption) {
                commands.push_back(text.ToUtf8());
                lastMark = mark;
                lastCaption = caption.ToUtf8();
                // The caller may pass no result pointer. Where it does, it gets the address of a
                // fixture member, which stays valid for the whole test.
                if (result) *result = &lastResult;
                return true;
            });
    }
    // The runner captures this fixture and goes first. The scene reference is let go before the
    // root that holds its object, and the global pointer is cleared before the root is destroyed.
    void TearDown() override {
        SetCommandRunner(nullptr);
        scene.Reset();
        SetTessarline(nullptr);
        root.reset();
        SetLogLevel(oldLevel);
    }
    // Empty when nothing has run yet, so a comparison fails instead of reading past an empty list.
    std::string Last() const { return commands.empty() ? std::string() : commands.back(); }

    std::unique_ptr<TTessarlineGame> root;
    TTesObjRef scene;
    std::vector<std::string> commands;
    // The group mark and caption of the last command run.
    int32_t lastMark = -1;
    std::string lastCaption;
    // What the next command seems to return; a test fills it in before the call.
    TScriptValue lastResult;
    LogCapture log;
    int oldLevel = 0;
};

TEST_F(CommandRunner, TheObjectMadeComesBackFromTheResult) {
    // Made directly on the root, because the recording runner creates nothing. The command only
    // has to hand this object back.
    TTesObjRef made = root->CreateObject(eObjects, scene, xn::SceneObjects, true);
    lastResult.SetObject(made);
    EXPECT_EQ(TEditCommand::CreateObject(eObjects, scene, xn::SceneObjects).RunForObject(), made);
    EXPECT_EQ(Last(), "createObject(eObjects,'(4,0)',VSceneObjects)");
    lastResult.SetInt(3);
    EXPECT_TRUE(TEditCommand::CreateObject(eObjects, scene, xn::SceneObjects).RunForObject().IsEmpty())
        << "a result that is no object gives none";
}

using V = TCommandValue;

// Every row of the writers' two tables: the free function on the scene's
// field, the member of a link bound to it and the door's maker give one text.
TEST_F(CommandRunner, TheFreeFunctionAndTheMemberWriteTheMakersText) {
    // One field serves for all kinds of value, a bool field at that: the text names the field and
    // nothing is stored, so the type need not match.
    const int32_t f = xn::SceneIsMenu;
    // Made with new and released through TDataLink::Delete at the end. The checks in the loop are
    // EXPECTs, so a failing row doesn't skip that release.
    TDataLink* link = new TDataLink(scene, f);
    // The two special references have texts of their own: '(-2,-2)' for the any-object and
    // '(-1,-1)' for the empty handle.
    const TTesObjRef any = root->GetAnyObject();
    const TTesObjRef none;
    // Holds characters that could upset formatting or quoting. In the command the text stands in
    // double quotes: the backslash is doubled, while the percent sign, the single quotes and the
    // brackets stay as they are.
    const wxString quoted = L"50% 'off' \\ ]]";
    const std::vector<float> floats = {0.5f, -2.0f};
    const std::vector<int32_t> ints = {1, -2};
    const std::vector<TRect> rects = {TRect(1, 2, 3, 4), TRect(-5, 6, 7, 8)};
    const std::vector<TUtf8String> texts = {TUtf8String::FromCStr("a%d"), TUtf8String::FromCStr("b'c\\")};
    // The backslash between folder and file is written as a forward slash, unlike the one in a
    // plain text, which is kept and escaped.
    const wxFileName path(L"pictures\\a'b.png");
    const std::vector<float> noFloats;
    const std::vector<int32_t> noInts;
    const std::vector<TRect> noRects;
    const std::vector<TUtf8String> noTexts;
    // One writer call in its three forms with the text they must share. The calls are kept as
    // functions so the loop can run them one at a time and look at the last command after each.
    struct Row {
        const char* what;
        std::function<void()> free;
        std::function<void()> member;
        TCommandValue value;
        const char* text;
    };
    // The functions capture the locals above by reference, so those must outlive the table. A
    // single float is written short, 0.5, but a float in a list gets six decimals, 0.500000, hence
    // Float in one row and Fixed in the other. Empty lists are written as {}.
    const Row rows[] = {
        {"link", [&] { RunSetLinkValueCommand(scene, f, scene); }, [&] { link->SetLinkValue(scene); },
         V::Link(scene), "setValue(VSceneIsMenu,'(4,0)','(4,0)')"},
        {"empty link", [&] { RunSetLinkValueCommand(scene, f, none); }, [&] { link->SetLinkValue(none); },
         V::Link(none), "setValue(VSceneIsMenu,'(-1,-1)','(4,0)')"},
        {"any-object link", [&] { RunSetLinkValueCommand(scene, f, any); }, [&] { link->SetLinkValue(any); },
         V::Link(any), "setValue(VSceneIsMenu,'(-2,-2)','(4,0)')"},
        {"quote and backslash", [&] { RunSetStringValueCommand(scene, f, quoted); },
         [&] { link->SetStringValue(quoted); }, V::Text(quoted),
         "setValue(VSceneIsMenu,\"50% 'off' \\\\ ]]\",'(4,0)')"},
        {"bool", [&] { RunSetBoolValueCommand(scene, f, false); }, [&] { link->SetBoolValue(false); },
         V::Bool(false), "setValue(VSceneIsMenu,false,'(4,0)')"},
        {"negative rect", [&] { RunSetRectValueCommand(scene, f, TRect(-1, 2, 3, 4)); },
         [&] { link->SetRectValue(TRect(-1, 2, 3, 4)); }, V::Rect(TRect(-1, 2, 3, 4)),
         "setValue(VSceneIsMenu,{x=-1,y=2,width=3,height=4},'(4,0)')"},
        {"negative point", [&] { RunSetPointValueCommand(scene, f, wxPoint(-3, 9)); },
         [&] { link->SetPointValue(wxPoint(-3, 9)); }, V::Point(wxPoint(-3, 9)),
         "setValue(VSceneIsMenu,{x=-3,y=9},'(4,0)')"},
        {"path", [&] { RunSetPathValueCommand(scene, f, path); }, [&] { link->SetPathValue(path); },
         V::Path(path.GetPath()), "setValue(VSceneIsMenu,\"pictures/a'b.png\",'(4,0)')"},
        {"negative int", [&] { RunSetValueCommand(scene, f, -12); }, [&] { link->SetIntValue(-12); },
         V::Int(-12), "setValue(VSceneIsMenu,-12,'(4,0)')"},
        {"float, %g", [&] { RunSetFloatValueCommand(scene, f, 0.5f); }, [&] { link->SetFloatValue(0.5f); },
         V::Float(0.5), "setValue(VSceneIsMenu,0.5,'(4,0)')"},
        {"float list, %f", [&] { RunSetFloatListCommand(scene, f, floats); },
         [&] { link->SetFloatList(floats); }, V::List({V::Fixed(0.5), V::Fixed(-2.0)}),
         "setValue(VSceneIsMenu,{0.500000,-2.000000},'(4,0)')"},
        {"empty float list", [&] { RunSetFloatListCommand(scene, f, noFloats); },
         [&] { link->SetFloatList(noFloats); }, V::List({}), "setValue(VSceneIsMenu,{},'(4,0)')"},
        {"int list", [&] { RunSetIntListCommand(scene, f, ints); }, [&] { link->SetIntList(ints); },
         V::List({V::Int(1), V::Int(-2)}), "setValue(VSceneIsMenu,{1,-2},'(4,0)')"},
        {"empty int list", [&] { RunSetIntListCommand(scene, f, noInts); }, [&] { link->SetIntList(noInts); },
         V::List({}), "setValue(VSceneIsMenu,{},'(4,0)')"},
        {"string list", [&] { RunSetStringListCommand(scene, f, texts); },
         [&] { link->SetStringList(texts); }, V::List({V::Text(L"a%d"), V::Text(L"b'c\\")}),
         "setValue(VSceneIsMenu,{\"a%d\",\"b'c\\\\\"},'(4,0)')"},
        {"empty string list", [&] { RunSetStringListCommand(scene, f, noTexts); },
         [&] { link->SetStringList(noTexts); }, V::List({}), "setValue(VSceneIsMenu,{},'(4,0)')"},
        {"rect list", [&] { RunSetRectListCommand(scene, f, rects); }, [&] { link->SetRectList(rects); },
         V::List({V::Rect(rects[0]), V::Rect(rects[1])}),
         "setValue(VSceneIsMenu,{{x=1,y=2,width=3,height=4},{x=-5,y=6,width=7,height=8}},'(4,0)')"},
        {"empty rect list", [&] { RunSetRectListCommand(scene, f, noRects); },
         [&] { link->SetRectList(noRects); }, V::List({}), "setValue(VSceneIsMenu,{},'(4,0)')"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Text() only builds the command; nothing reaches the runner until the writers below are
        // called.
        EXPECT_EQ(TEditCommand::SetValue(scene, f, row.value).Text().ToUtf8(), row.text);
        row.free();
        EXPECT_EQ(Last(), row.text);
        row.member();
        EXPECT_EQ(Last(), row.text);
        EXPECT_EQ(lastMark, kMarkNone) << "no mark unless one is given";
        EXPECT_EQ(lastCaption, "");
    }
    TDataLink::Delete(link);
}

TEST_F(CommandRunner, TheNameAndTheNewObjectWriteTheMakersTexts) {
    RunSetNameCommand(scene, L"Bob's \\ hall");
    EXPECT_EQ(Last(), TEditCommand::SetName(scene, L"Bob's \\ hall").Text().ToUtf8());
    // setName takes the object first and the value second, while setValue has the object last.
    EXPECT_EQ(Last(), "setName('(4,0)',\"Bob's \\\\ hall\")");
    const TTesObjRef made = root->CreateObject(eObjects, scene, xn::SceneObjects, true);
    lastResult.SetObject(made);
    // The writer takes parent, field and table, but the maker takes table, parent and field. Both
    // are integers next to each other, so a swap would compile; the comparison of texts below
    // catches it.
    EXPECT_EQ(RunCreateObjectCommand(scene, xn::SceneObjects, eObjects, kMarkGroupStart), made);
    EXPECT_EQ(Last(), TEditCommand::CreateObject(eObjects, scene, xn::SceneObjects).Text().ToUtf8());
    EXPECT_EQ(lastMark, kMarkGroupStart);
    lastResult.SetInt(3);
    EXPECT_TRUE(RunCreateObjectCommand(scene, xn::SceneObjects, eObjects).IsEmpty())
        << "a result that is no object gives none";
}

TEST_F(CommandRunner, TheMarkAndTheCaptionReachTheRunnerAsGiven) {
    TDataLink* link = new TDataLink(scene, xn::SceneIsMenu);
    RunSetValueCommand(scene, xn::SceneIsMenu, 1, kMarkGroupStart, L"Menu");
    EXPECT_EQ(lastMark, kMarkGroupStart);
    EXPECT_EQ(lastCaption, "Menu");
    // The member takes the same two trailing arguments as the free function, and each call
    // replaces the mark and caption recorded before.
    link->SetBoolValue(true, kMarkGroupEnd, L"Menu on");
    EXPECT_EQ(lastMark, kMarkGroupEnd);
    EXPECT_EQ(lastCaption, "Menu on");
    TDataLink::Delete(link);
}

// Lua's own reading of the written text: the command's argument.
std::string ArgumentLuaReads(const std::string& command) {
    lua_State* L = luaL_newstate();
    std::string received;
    // The stub is a plain C function and can't capture, so it gets the address of the result as an
    // upvalue. The state is closed before the string goes out of scope.
    lua_pushlightuserdata(L, &received);
    lua_pushcclosure(
        L,
        [](lua_State* state) -> int {
            auto* out = static_cast<std::string*>(lua_touserdata(state, lua_upvalueindex(1)));
            // Argument 2 is the value. For a list its first element is pushed and read from the
            // top of the stack, at -1; otherwise the argument is read in place.
            const int at = lua_istable(state, 2) ? (lua_rawgeti(state, 2, 1), -1) : 2;
            size_t length = 0;
            const char* bytes = lua_tolstring(state, at, &length);
            // Copied with its length while the value is still on Lua's stack; afterwards Lua may
            // free the bytes.
            if (bytes) out->assign(bytes, length);
            return 0;
        },
        1);
    lua_setglobal(L, "setValue");
    // The command names the field by this global. Its number doesn't matter, as the stub ignores
    // the first argument.
    lua_pushinteger(L, 1);
    lua_setglobal(L, "VSceneIsMenu");
    // Mode "t" accepts source text only, and the explicit size passes the command's bytes on
    // without relying on a terminator.
    const bool ran = luaL_loadbufferx(L, command.data(), command.size(), "command", "t") == LUA_OK &&
                     lua_pcall(L, 0, 0, 0) == LUA_OK;
    // The message lies on the state's stack and must be copied before the state is closed.
    if (!ran) received = std::string("<error> ") + lua_tostring(L, -1);
    lua_close(L);
    return received;
}

TEST_F(CommandRunner, ATextOfAnyCharactersArrivesInLuaAsTheSameBytes) {
    // Starts with the characters that need care in a quoted Lua string: a raw line break there is
    // a syntax error, so it has to be written as an escape.
    wxString text = L"'\\\n\r";
    // Adds characters 1 to 255; those from 128 up take two bytes each in UTF-8. Zero is left out.
    for (wchar_t c = 1; c <= 255; ++c)
        text += c;
    // Ends on a backslash, both quotes and closing brackets, where a missed escape would swallow
    // or end the string early.
    text += L"\\'\"]]";
    const std::string bytes = text.ToUtf8();
    // Sends the value through the recording runner and lets Lua read the text that arrived there,
    // so the whole way from value to argument is covered.
    const auto write = [this](const TCommandValue& value) {
        TEditCommand::SetValue(scene, xn::SceneIsMenu, value).Run();
        return ArgumentLuaReads(Last());
    };
    EXPECT_EQ(write(TCommandValue::Text(text)), bytes);
    // The same text inside a list takes the stub's table branch, which shows that list elements
    // are escaped as well.
    EXPECT_EQ(write(TCommandValue::List({TCommandValue::Text(text)})), bytes);
    EXPECT_EQ(write(TCommandValue::Path(L"a'b\nc")), "a'b\nc");
}

TEST_F(CommandRunner, WithoutACommandLayerTheTextIsLoggedAsFailed) {
    SetCommandRunner(nullptr);
    // With no runner set, Run returns false instead of crashing, and the text goes to the log so
    // the lost command can be identified.
    EXPECT_FALSE(TEditCommand::SetValue(scene, xn::SceneIsMenu, TCommandValue::Int(1)).Run());
    EXPECT_NE(log.Text().find("Command string: setValue(VSceneIsMenu,1,'(4,0)')"), std::string::npos);
}

} // namespace
