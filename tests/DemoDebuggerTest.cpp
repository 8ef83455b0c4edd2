// The demo game played by the real player with the debugger option, the test
// in the editor's place on the debugger's port with the real accepting end of
// the link: a breakpoint in the start action stops the game and lets the
// editor look at it until it runs on; the frame profiler sends every frame's
// zones; "EXIT" ends the player, and so, with an error, does an editor that
// goes away.

#include "DemoRun.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "debug/DebugFrames.h"
#include "debug/TDebugClient.h"
#include "debug/TDebugServer.h"
#include "debug/tests/PayloadReader.h"
#include "files/ProjectFiles.h"
#include "game/control/tests/player/DebuggerPortTurn.h"
#include "game/control/tests/player/PlayerRun.h"
#include "platform/DebugLink.h"
#include "platform/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kWaitMs = 30000;

// The reference text that names the start action's first part, the one that
// prints "the garden opens", as the Lua debug hook sees its source.
std::string GardenOpensPart() {
    TTessarlineGame root;
    if (!LoadProject(&root, wxString::FromStdString(demotest::kDemo + "/game.ked"), wxString(), 0, 2, nullptr,
                     nullptr, nullptr))
        return "";
    TTesObjRef action;
    TObjectVector parts;
    if (!root.FindObjectByName(action, eActions, wxString(L"Welcome")) ||
        !action.GetLinks(xn::ActionActionParts, 0, parts) || parts.empty())
        return "";
    const TTesObjRef& part = parts.front();
    if (std::string(part.GetString(xn::ActionPartString).c_str()).find("the garden opens") ==
        std::string::npos)
        return "";
    return "(" + std::to_string(part.GetRef().tableIndex) + "," + std::to_string(part.GetRef().objectId) +
           ")";
}

// The editor's side of the link on the debugger's port, polled the way the
// editor's server thread polls it. Log lines are collected as they come.
class Editor {
public:
    bool Listen() { return m_server->Listen("", TDebugClient::kPort); }
    // Gone at once: the player finds nobody to reconnect to.
    void GoAway() { m_server.reset(); }

    // The next frame that is no log line; false when none came in time.
    bool Next(std::string& tag, std::string& payload, int timeoutMs = kWaitMs) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < until) {
            // A frame without payload leaves it as it was.
            payload.clear();
            const uint32_t got = m_server->ReadMessage(payload);
            if (got == TDebugServer::kNoMessage) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                continue;
            }
            tag = DebugTagText(got);
            if (tag != "LOGM") return true;
            log += payload + "\n";
        }
        return false;
    }
    // Reads on until a log line holds the text; frames of other tags are counted.
    bool WaitForLog(const std::string& text, int timeoutMs = kWaitMs) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        std::string tag, payload;
        while (log.find(text) == std::string::npos && std::chrono::steady_clock::now() < until)
            if (Next(tag, payload, 50)) ++others;
        return log.find(text) != std::string::npos;
    }
    void Send(const char (&tag)[5], const std::string& payload = std::string()) {
        m_server->Send(MakeDebugTag(tag), payload);
    }

    std::string log;
    int others = 0;

private:
    std::unique_ptr<TDebugServer> m_server = std::make_unique<TDebugServer>();
};

// The player on the demo with the debugger on this machine, the test being
// the editor; the port is the test's for the whole run.
class DemoDebugger : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(turn.Held()) << "another test kept the debugger's port";
        if (!editor.Listen()) GTEST_SKIP() << "port " << TDebugClient::kPort << " is taken";
        run = demotest::DemoRun(home);
        run.args.insert(run.args.end(), {"-deb", ":"});
        run.timeoutMs = 90000;
    }
    void TearDown() override {
        if (player.valid()) player.get();
    }

    void Start() {
        player = std::async(std::launch::async, [this] { playertest::RunPlayer(run); });
    }
    // "INIT" from the player, then the breakpoints and "STRT" from the editor.
    void Handshake(const std::string& breakpoints) {
        std::string tag, payload;
        ASSERT_TRUE(editor.Next(tag, payload)) << "the player did not connect";
        ASSERT_EQ(tag, "INIT");
        if (!breakpoints.empty()) editor.Send("LSET", breakpoints);
        // Ignored while the game has not started.
        editor.Send("EXIT");
        editor.Send("STRT");
    }
    void WaitForEnd() { player.get(); }

    playertest::DebuggerPortTurn turn;
    Editor editor;
    ScratchDir home;
    playertest::PlayerRun run;
    std::future<void> player;
};

// The kinds of the zones at the top of a zone list of a frame profile; their
// times, names and children are read past.
std::vector<int> TopZoneKinds(debugtest::PayloadReader& reader) {
    std::vector<int> kinds;
    for (long long n = reader.Int(); n > 0; --n) {
        kinds.push_back(static_cast<int>(reader.Int()));
        reader.Float(); // duration
        reader.Float(); // start
        reader.Counted();
        TopZoneKinds(reader);
    }
    return kinds;
}

TEST_F(DemoDebugger, ABreakpointInTheStartActionStopsTheGameUntilTheEditorLetsItRunOn) {
    const std::string part = GardenOpensPart();
    ASSERT_FALSE(part.empty()) << "the demo's start action has no first Lua part";
    Start();
    ASSERT_NO_FATAL_FAILURE(Handshake(part + ";1;"));

    std::string tag, stack;
    ASSERT_TRUE(editor.Next(tag, stack)) << "the breakpoint did not stop";
    ASSERT_EQ(tag, "LSTA");
    // No error; level 0 is the part's chunk, without a name, at line 1.
    const std::string level0 = "0;;" + std::to_string(part.size()) + ";" + part + ";0;;1;";
    EXPECT_EQ(stack.rfind(level0, 0), 0u) << stack;
    std::string payload;
    ASSERT_TRUE(editor.Next(tag, payload));
    EXPECT_EQ(tag, "LBRK");

    // Stopped: the game's Lua state answers, and the line has not run yet.
    editor.Send("LVAL", "1 + 1");
    ASSERT_TRUE(editor.Next(tag, payload));
    EXPECT_EQ(tag, "LVAL");
    EXPECT_EQ(payload, "5;1 + 1;8;2.000000;");
    EXPECT_EQ(editor.log.find("the garden opens"), std::string::npos) << editor.log;

    editor.Send("LCON");
    // The line runs, and frames go on: the action's pause of 300 ms passes.
    EXPECT_TRUE(editor.WaitForLog("Demo start action: the garden opens")) << editor.log;
    EXPECT_TRUE(editor.WaitForLog("Demo start action: done after a pause")) << editor.log;
    EXPECT_EQ(editor.others, 0) << "nothing but log lines while running";
    editor.Send("EXIT");
    WaitForEnd();
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(editor.log.find("Connected to the debugger at 127.0.0.1:40001"), std::string::npos)
        << editor.log;
}

TEST_F(DemoDebugger, TheFrameProfilerSendsTheUpdateAndTheDrawingOfEveryFrame) {
    run.args.insert(run.args.end(), {"-prof", "frame"});
    Start();
    ASSERT_NO_FATAL_FAILURE(Handshake(""));
    std::string tag, profile;
    int frames = 0;
    std::set<int> kinds;
    while (frames < 5 && editor.Next(tag, profile)) {
        if (tag != "PFFR") continue;
        ++frames;
        debugtest::PayloadReader reader(profile);
        reader.Float(); // the total
        for (int kind : TopZoneKinds(reader))
            kinds.insert(kind);
    }
    EXPECT_EQ(frames, 5);
    // The game update (4) and the drawing (3) at the top of the frames.
    EXPECT_EQ(kinds.count(4), 1u) << profile;
    EXPECT_EQ(kinds.count(3), 1u) << profile;
    editor.Send("EXIT");
    WaitForEnd();
    EXPECT_EQ(run.status, 0) << run.output;
}

TEST_F(DemoDebugger, AnEditorThatGoesAwayEndsThePlayerWithAnError) {
    Start();
    ASSERT_NO_FATAL_FAILURE(Handshake(""));
    ASSERT_TRUE(editor.WaitForLog("Demo start action: the garden opens")) << editor.log;
    editor.GoAway();
    WaitForEnd();
    EXPECT_EQ(run.status, TDebugClient::kLostLinkStatus) << run.output;
    EXPECT_NE(run.output.find("The debugger link to 127.0.0.1:40001 is lost"), std::string::npos)
        << run.output;
}

} // namespace
