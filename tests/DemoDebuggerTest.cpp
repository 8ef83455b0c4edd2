// The demo game played by the real player with the debugger option, the test
// in the editor's place on a port of its own with the real accepting end of
// the link, proving the token it gave the player: a breakpoint in the start action stops the game and lets
// the editor look at it until it runs on; the frame profiler sends every frame's zones; "EXIT" ends the
// player, and so, with an error, does an editor that goes away.

#include "DemoRun.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "debug/DebugFrames.h"
#include "debug/DebugTokenProof.h"
#include "debug/TDebugClient.h"
#include "debug/TDebugServer.h"
#include "debug/tests/PayloadReader.h"
#include "files/ProjectFiles.h"
#include "game/control/tests/player/PlayerRun.h"
#include "game/control/tests/player/WindowTitles.h"
#include "platform/DebugLink.h"
#include "platform/tests/ScratchDir.h"
#include "platform/tests/TestWait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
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

// The editor's side of the link on a port of its own, polled the way the
// editor's server thread polls it. Log lines are collected as they come.
class Editor {
public:
    bool Listen() { return m_server->Listen("", 0); }
    int Port() const { return m_server->LocalPort(); }
    // Gone at once: the player finds nobody to reconnect to.
    void GoAway() { m_server.reset(); }

    // The next frame that is no log line; false when none came in time.
    bool Next(std::string& tag, std::string& payload, int timeoutMs = kWaitMs) {
        return testwait::PollUntil(
            timeoutMs,
            [&] {
                // A frame without payload leaves it as it was.
                payload.clear();
                const uint32_t got = m_server->ReadMessage(payload);
                if (got == TDebugServer::kNoMessage) return false;
                tag = DebugTagText(got);
                if (tag != "LOGM") return true;
                log += payload + "\n";
                return false;
            },
            2);
    }
    // Reads on until a log line holds the text; frames of other tags are counted.
    bool WaitForLog(const std::string& text, int timeoutMs = kWaitMs) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        std::string tag, payload;
        while (log.find(text) == std::string::npos && std::chrono::steady_clock::now() < until)
            if (Next(tag, payload, 50)) ++others;
        return log.find(text) != std::string::npos;
    }
    // Collects what comes for a while.
    void ReadFor(int ms) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        std::string tag, payload;
        while (std::chrono::steady_clock::now() < until)
            if (Next(tag, payload, 10)) ++others;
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
// the editor on a port the system gave it.
class DemoDebugger : public testing::Test {
protected:
    static constexpr const char* kToken = "8899aabbccddeeff0011223344556677";

    void SetUp() override {
        ASSERT_TRUE(editor.Listen());
        port = std::to_string(editor.Port());
        run = demotest::DemoRun(home);
        run.args.insert(run.args.end(), {"-deb", ":" + port});
        run.timeoutMs = 90000;
        setenv(TDebugClient::kDebugTokenVariable, kToken, 1);
    }
    void TearDown() override {
        if (player.valid()) player.get();
        unsetenv(TDebugClient::kDebugTokenVariable);
    }

    void Start() {
        player = std::async(std::launch::async, [this] { playertest::RunPlayer(run); });
    }
    // "INIT" from the player with its proof, then the breakpoints and "STRT"
    // with the editor's.
    void Handshake(const std::string& breakpoints) {
        std::string tag, hello;
        ASSERT_TRUE(editor.Next(tag, hello)) << "the player did not connect";
        ASSERT_EQ(tag, "INIT");
        std::string nonce;
        ASSERT_TRUE(CheckPlayerHello(kToken, hello, nonce)) << hello;
        if (!breakpoints.empty()) editor.Send("LSET", breakpoints);
        // Ignored while the game has not started.
        editor.Send("EXIT");
        editor.Send("STRT", DebugProof(kToken, kEditorProofLabel, nonce));
    }
    void WaitForEnd() { player.get(); }

    Editor editor;
    std::string port;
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
    EXPECT_EQ(payload, "5;1 + 1;1;2;");
    EXPECT_EQ(editor.log.find("the garden opens"), std::string::npos) << editor.log;

    editor.Send("LCON");
    // The line runs, and frames go on: the action's pause of 300 ms passes.
    EXPECT_TRUE(editor.WaitForLog("Demo start action: the garden opens")) << editor.log;
    EXPECT_TRUE(editor.WaitForLog("Demo start action: done after a pause")) << editor.log;
    EXPECT_EQ(editor.others, 0) << "nothing but log lines while running";
    editor.Send("EXIT");
    WaitForEnd();
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(editor.log.find("Connected to the debugger at 127.0.0.1:" + port), std::string::npos)
        << editor.log;
}

// A host of a lone surrogate (its UTF-8 bytes on the command line) encodes
// to nothing, so it is this machine as ":" alone is: the player finds the
// editor listening on the loopback address.
TEST_F(DemoDebugger, AHostThatEncodesToNothingIsThisMachine) {
    run.args.back() = "\xED\xA6\xA4:" + port;
    Start();
    ASSERT_NO_FATAL_FAILURE(Handshake(""));
    EXPECT_TRUE(editor.WaitForLog("Demo start action: the garden opens")) << editor.log;
    editor.Send("EXIT");
    WaitForEnd();
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(editor.log.find("Connected to the debugger at 127.0.0.1:" + port), std::string::npos)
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

TEST_F(DemoDebugger, AnEditorThatGoesAwayEndsThePlayer) {
    Start();
    ASSERT_NO_FATAL_FAILURE(Handshake(""));
    ASSERT_TRUE(editor.WaitForLog("Demo start action: the garden opens")) << editor.log;
    editor.GoAway();
    WaitForEnd();
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("The debugger link to 127.0.0.1:" + port + " is lost"), std::string::npos)
        << run.output;
}

// The console's look in the demo (640 × 360, margins 10): the input line's
// band in the command colour (0xA00000 at 0.7) from y 10, the page's band
// in blue (0xFF0000 at 0.6) below it, white text on both; the statistics
// overlay's header (0x343434) across the top left.
struct ConsoleShot {
    playertest::TWindowShot shot;
    static int R(uint32_t rgb) { return int(rgb >> 16 & 0xFF); }
    static int G(uint32_t rgb) { return int(rgb >> 8 & 0xFF); }
    static int B(uint32_t rgb) { return int(rgb & 0xFF); }
    bool InputBand(int x, int y) const {
        const uint32_t rgb = shot.At(x, y);
        return R(rgb) < 70 && G(rgb) < 90 && B(rgb) > 150 && B(rgb) < 215;
    }
    bool PageBand(int x, int y) const {
        const uint32_t rgb = shot.At(x, y);
        return R(rgb) < 90 && G(rgb) < 110 && B(rgb) >= 225;
    }
    // Rows from y down at x that pass, up to the first that does not.
    template <class Test> int Rows(int x, int y, Test test) const {
        int rows = 0;
        while (y + rows < shot.height && (this->*test)(x, y + rows))
            ++rows;
        return rows;
    }
    int WhitePixels(int x0, int y0, int x1, int y1) const {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint32_t rgb = shot.At(x, y);
                count += R(rgb) > 190 && G(rgb) > 190 && B(rgb) > 190;
            }
        return count;
    }
    bool Grey34(int x, int y) const {
        const uint32_t rgb = shot.At(x, y);
        return std::abs(R(rgb) - 0x34) < 6 && std::abs(G(rgb) - 0x34) < 6 && std::abs(B(rgb) - 0x34) < 6;
    }
};

// Polls the window until the shot passes, or the time is up.
bool WaitForShot(ConsoleShot& console, const std::function<bool(const ConsoleShot&)>& passes) {
    return testwait::WaitUntil("the console to show it", kWaitMs, [&] {
        return playertest::CaptureWindowTitled(demotest::kTitle, console.shot) && passes(console);
    });
}

TEST_F(DemoDebugger, TheEditorTypesIntoTheConsoleAndTheAnswerShowsAsAPage) {
    Start();
    ASSERT_NO_FATAL_FAILURE(Handshake(""));
    ASSERT_TRUE(editor.WaitForLog("Demo start action: the garden opens")) << editor.log;
    ASSERT_TRUE(playertest::WaitForWindowTitled(demotest::kTitle, kWaitMs));
    editor.Send("CONS", "Console;1");
    for (char c : std::string("PRINT SCENES"))
        editor.Send("CONS", std::string("Char;") + c);
    editor.Send("CONS", "Down;13;0");

    // The input line's band and, below it, the page of the scene listing,
    // its counter on the right of the input line.
    ConsoleShot console;
    int lineHeight = 0, pageRows = 0;
    const bool shown = WaitForShot(console, [&](const ConsoleShot& c) {
        lineHeight = c.Rows(636, 10, &ConsoleShot::InputBand);
        pageRows = lineHeight > 0 ? c.Rows(636, 10 + lineHeight, &ConsoleShot::PageBand) : 0;
        return lineHeight >= 10 && pageRows >= 2 * lineHeight &&
               c.WhitePixels(10, 10 + lineHeight, 200, 10 + 3 * lineHeight) > 20;
    });
    ASSERT_TRUE(shown) << "line height " << lineHeight << ", page rows " << pageRows;
    EXPECT_GT(console.WhitePixels(10, 10, 30, 10 + lineHeight), 5) << "the prompt";
    EXPECT_GT(console.WhitePixels(540, 10, 630, 10 + lineHeight), 20) << "the page counter";
    // The listing's lines, no more: the band ends under the last of them,
    // a heading and three lines for each of the demo's two scenes (the
    // garden and the savegame menu).
    EXPECT_EQ(pageRows % lineHeight, 0) << pageRows;
    EXPECT_EQ(pageRows, 7 * lineHeight) << pageRows;

    // Home shows the statistics overlay, its header above the console.
    editor.Send("CONS", "Down;1073741898;0");
    EXPECT_TRUE(WaitForShot(console, [](const ConsoleShot& c) { return c.Grey34(290, 4) && c.Grey34(150, 8); }));
    editor.Send("EXIT");
    WaitForEnd();
    EXPECT_EQ(run.status, 0) << run.output;
}

// The demo played with the console typed from the editor's side, once the
// start action's Orlin part has run to its end.
class DemoConsole : public DemoDebugger {
protected:
    void SetUp() override {
        DemoDebugger::SetUp();
        Start();
        ASSERT_NO_FATAL_FAILURE(Handshake(""));
        ASSERT_TRUE(editor.WaitForLog("Demo Orlin: a first visit by the script")) << editor.log;
        ASSERT_TRUE(editor.log.find("Demo walk: Robin stands at 580,300") != std::string::npos) << editor.log;
        ASSERT_TRUE(playertest::WaitForWindowTitled(demotest::kTitle, kWaitMs));
    }
    void Type(const std::string& line) {
        editor.Send("CONS", "Console;1");
        for (char c : line)
            editor.Send("CONS", std::string("Char;") + c);
        editor.Send("CONS", "Down;13;0");
        editor.Send("CONS", "Console;0");
    }
    size_t Count(const std::string& text) const {
        size_t found = 0;
        for (size_t at = editor.log.find(text); at != std::string::npos; at = editor.log.find(text, at + 1))
            ++found;
        return found;
    }
    // P logs where Robin stands: the last such line after one more came
    // (a key pressed as the console closes may go to it, so P is pressed
    // again until the line comes).
    std::string RobinAfterP() {
        const std::string state = "Demo state: Robin at ";
        const size_t before = Count(state);
        for (int press = 0; press < 10 && Count(state) == before; ++press) {
            playertest::PressKeyInWindowTitled(demotest::kTitle, 'p');
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
            while (Count(state) == before && std::chrono::steady_clock::now() < until)
                editor.ReadFor(50);
        }
        const size_t at = editor.log.rfind(state);
        if (Count(state) == before || at == std::string::npos) return std::string();
        const size_t from = at + state.size();
        return editor.log.substr(from, editor.log.find(',', editor.log.find(',', from) + 1) - from);
    }
    // The player's savegame folder lies somewhere in its data.
    bool Saved(const std::string& name) const {
        std::error_code error;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(home.Path(), error))
            if (entry.path().filename() == name) return true;
        return false;
    }
    bool SavedWithin(const std::string& name, int ms) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!Saved(name) && std::chrono::steady_clock::now() < until)
            editor.ReadFor(50);
        return Saved(name);
    }
    void End() {
        editor.Send("EXIT");
        WaitForEnd();
        EXPECT_EQ(run.status, 0) << run.output;
    }
};

// The console's LOAD and SAVE with bookmark slots: SAVE B01 keeps Robin
// where his walk ended, the console moves him to the net, LOAD B01 puts him
// back; LOAD B3 (one digit short) and SAVE S01 (no such kind for SAVE) do
// nothing.
TEST_F(DemoConsole, TheBookmarkSlotsSaveAndLoadTheGame) {
    Type("SAVE B01");
    EXPECT_TRUE(SavedWithin("bookmark01.dat", kWaitMs)) << "SAVE B01 writes the first bookmark";
    Type("SET CHARACTERTOOBJECT Robin Net");
    EXPECT_EQ(RobinAfterP(), "60,225") << editor.log;
    Type("LOAD B3");
    Type("SAVE S01");
    EXPECT_EQ(RobinAfterP(), "60,225") << "LOAD B3 and SAVE S01 change nothing\n" << editor.log;
    EXPECT_FALSE(Saved("savegame01.dat"));
    Type("LOAD B01");
    EXPECT_EQ(RobinAfterP(), "580,300") << "LOAD B01 puts him back\n" << editor.log;
    End();
}

// LOAD Snn loads the savegame the menu saved into its place nn: the game
// saved in the menu's first place (M, a click on it, V) with Robin where his
// walk ended; back in the garden (G) the console moves him to the net;
// LOAD S07 (no savegame there) leaves him, LOAD S00 puts him back, and the
// saving action goes on after its save part in the loaded game.
TEST_F(DemoConsole, TheSavegameSlotLoadsTheMenusSavegame) {
    constexpr int kFirstPlaceX = 120, kFirstPlaceY = 85;
    const std::string saved = "Demo: the game was saved";
    playertest::PressKeyInWindowTitled(demotest::kTitle, 'm');
    // The menu shows after the scene change: until then a click picks no
    // place and V saves nowhere.
    for (int tries = 0; tries < 10 && !Saved("savegame00.dat"); ++tries) {
        demotest::ClickInGame(kFirstPlaceX, kFirstPlaceY);
        playertest::PressKeyInWindowTitled(demotest::kTitle, 'v');
        SavedWithin("savegame00.dat", 3000);
    }
    ASSERT_TRUE(Saved("savegame00.dat")) << editor.log;
    ASSERT_TRUE(editor.WaitForLog(saved)) << editor.log;
    const size_t savedLines = Count(saved);
    playertest::PressKeyInWindowTitled(demotest::kTitle, 'g');
    Type("SET CHARACTERTOOBJECT Robin Net");
    EXPECT_EQ(RobinAfterP(), "60,225") << editor.log;
    Type("LOAD S07");
    EXPECT_EQ(RobinAfterP(), "60,225") << "LOAD S07 finds no savegame and changes nothing\n" << editor.log;
    Type("LOAD S00");
    EXPECT_EQ(RobinAfterP(), "580,300") << "LOAD S00 puts him back\n" << editor.log;
    EXPECT_EQ(Count(saved), savedLines + 1) << "the loaded game goes on after its save part\n" << editor.log;
    End();
}

// A console save while the start action's Orlin part waits in its Delay: the
// save goes through and the part goes on after its half second.
TEST_F(DemoDebugger, AConsoleSaveDuringAnOrlinDelayLetsThePartGoOn) {
    Start();
    ASSERT_NO_FATAL_FAILURE(Handshake(""));
    ASSERT_TRUE(editor.WaitForLog("Demo Orlin: the garden waits")) << editor.log;
    editor.Send("CONS", "Console;1");
    for (char c : std::string("SAVE B02"))
        editor.Send("CONS", std::string("Char;") + c);
    editor.Send("CONS", "Down;13;0");
    editor.Send("CONS", "Console;0");
    EXPECT_TRUE(editor.WaitForLog("Demo Orlin: half a second later")) << editor.log;
    EXPECT_TRUE(editor.WaitForLog("Demo Orlin: a first visit by the script")) << editor.log;
    std::error_code error;
    bool saved = false;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home.Path(), error))
        saved = saved || entry.path().filename() == "bookmark02.dat";
    EXPECT_TRUE(saved) << "SAVE B02 writes the second bookmark";
    editor.Send("EXIT");
    WaitForEnd();
    EXPECT_EQ(run.status, 0) << run.output;
}

} // namespace
