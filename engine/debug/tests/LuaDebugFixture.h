#pragma once

// The game's Lua state over a game root, with the player's debugger hooked in
// and the process-wide client linked to a test program that plays the
// editor. Scripts run as the game runs an action part's code: under the
// script error handler, named by the part's reference.

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "debug/LuaDebugging.h"
#include "debug/LuaExceptions.h"
#include "debug/TDebugClient.h"
#include "debug/tests/DebugTestSupport.h"
#include "debug/tests/HandshakeSupport.h"
#include "debug/tests/StackMessageReader.h"
#include "debug/tests/TestServer.h"
#include "lua/CommandTable.h"
#include "lua/LuaApi.h"
#include "lua/LuaEnvironment.h"
#include "lua/LuaHooks.h"
#include "lua/LuaRunners.h"
#include "lua/LuaState.h"
#include "lua/ObjectReferences.h"
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <utility>
#include <vector>

namespace debugtest {

class LuaDebugTest : public testing::Test {
protected:
    void SetUp() override {
        ResetDebugger();
        LuaExceptions().clear();
        SetLogLevel(1);
        DebugClient().SetSystem(RecordingSystem());
        ASSERT_TRUE(editor.IsListening());
        ASSERT_TRUE(DebugClient().Connect("127.0.0.1", editor.Port()));
        ASSERT_TRUE(editor.Accept(2000));
        TTessarline::SetLoadingFlag(true);
        InstallDebuggerHooks();
        ASSERT_TRUE(SetupLuaEnvironment(&root, L"/nonexistent/", L""));
        L = EngineLuaState();
    }
    void TearDown() override {
        CloseLuaState();
        ClearCommandTable();
        LuaHooks() = TLuaHooks();
        TTessarline::SetLoadingFlag(false);
        DebugClient().Disconnect();
        DebugClient().SetConsole(nullptr);
        DebugClient().SetSystem(TDebugClient::DefaultSystem());
        ResetDebugger();
        LuaExceptions().clear();
        SetLogLevel(3);
    }

    // The start-up exchange with these breakpoints; the hook is in place after it.
    void Handshake(const std::string& breakpoints = std::string()) {
        UseTestToken();
        auto started = std::async(std::launch::async, [] { return DebugClient().Handshake(); });
        ASSERT_TRUE(AnswerHello(editor, breakpoints));
        ASSERT_TRUE(started.get());
    }

    TTesObjRef Part(const char* name, const std::string& code) {
        TTesObjRef action = root.CreateObject(eActions, root.GetGameObject(), xn::GameActions, true);
        action.SetName(TUtf8String::FromCStr("Action"));
        TTesObjRef part = root.CreateObject(eActionParts, action, xn::ActionActionParts, true);
        part.SetName(TUtf8String::FromCStr(name));
        part.SetStringUtf8(xn::ActionPartString, TUtf8String::FromCStr(code.c_str()), kSetQuiet);
        return part;
    }
    static std::string Ref(const TTesObjRef& object) { return FormatIdPairUtf8(object.GetRef()); }
    bool Run(const TTesObjRef& part) {
        return LoadLuaScript(part.GetString(xn::ActionPartString).c_str(), Ref(part).c_str());
    }

    // Every frame the player sent (log lines aside) until none comes for a while.
    std::vector<std::pair<std::string, std::string>> Sent(int quietMs = 300) {
        std::vector<std::pair<std::string, std::string>> frames;
        std::string tag, payload;
        while (editor.ReadFrameSkippingLog(tag, payload, quietMs))
            frames.emplace_back(tag, payload);
        return frames;
    }
    static std::vector<std::string> Tags(const std::vector<std::pair<std::string, std::string>>& frames) {
        std::vector<std::string> tags;
        for (const auto& frame : frames)
            tags.push_back(frame.first);
        return tags;
    }
    // The current line of level 0 of each stop.
    static std::vector<int> StopLines(const std::vector<std::pair<std::string, std::string>>& frames) {
        std::vector<int> lines;
        for (const auto& [tag, payload] : frames)
            if (tag == "LSTA") lines.push_back(ReadStack(payload).levels.at(0).line);
        return lines;
    }

    TestServer editor;
    TTessarlineGame root;
    lua_State* L = nullptr;
};

} // namespace debugtest
