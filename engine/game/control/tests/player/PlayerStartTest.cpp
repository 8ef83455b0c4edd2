// The player as its users start it: the real binary under a virtual display,
// in a scratch working directory with a data home of its own.

#include "debug/DebugTokenProof.h"
#include "debug/TDebugClient.h"
#include "debug/tests/TestServer.h"
#include "game/control/tests/GameFixture.h"
#include "game/control/tests/player/PlayerRun.h"
#include "game/control/tests/player/PrivateXServer.h"
#include "game/control/tests/player/WindowTitles.h"
#include "platform/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace {

using playertest::FileText;
using playertest::PlayerRun;
using playertest::RunPlayer;

constexpr const char* kLoaded = "Time needed for loading game";

struct PlayerStart : testing::Test {
    ScratchDir work;
    ScratchDir home;
    playertest::GameDescription game;

    std::string GameFolder() const { return home / (game.company + "/" + game.name + "/"); }
    std::string GameLog() const { return GameFolder() + "messages.log"; }
    std::string GameConfig() const { return GameFolder() + "config.ini"; }

    void SaveGame(const std::string& name) {
        TTessarlineGame root;
        playertest::Describe(root, game);
        ASSERT_TRUE(playertest::SaveGame(root, work / name));
    }
    PlayerRun Run(std::vector<std::string> args) {
        PlayerRun run;
        run.args = std::move(args);
        run.workDir = work.Path();
        run.dataHome = home.Path();
        return run;
    }
    // Runs until the game is loaded, then ends it as the desktop would.
    PlayerRun RunUntilLoaded(std::vector<std::string> args) {
        // A log of an earlier run would end this one before it started.
        std::filesystem::remove(GameLog());
        PlayerRun run = Run(std::move(args));
        run.logFile = GameLog();
        run.stopWhenLogged = kLoaded;
        RunPlayer(run);
        EXPECT_TRUE(run.stopped) << run.output;
        EXPECT_EQ(run.status, 0) << run.output;
        return run;
    }
    bool AnyConfigWritten() const {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(home.Path()))
            if (entry.path().filename() == "config.ini") return true;
        return false;
    }
};

TEST_F(PlayerStart, VersionPrintsThreeLinesAndStartsNothing) {
    SaveGame("game.ked");
    PlayerRun run = Run({"-v", "game.ked"});
    run.withDisplay = false; // a window could not open
    RunPlayer(run);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "5.3.7 1251\n2026-08-03 12:10:45\nfull\n");
}

TEST_F(PlayerStart, AMissingGameFailsWithItsMessagesInTheNamedLog) {
    const std::string log = work / "named.log";
    PlayerRun run = Run({"-lf", log, "-w", "missing.ked"});
    RunPlayer(run);
    EXPECT_EQ(run.status, 255);
    const std::string text = FileText(log);
    const size_t loading = text.find("Loading game from file 'missing.ked' failed!");
    const size_t init = text.find("Init failed, could not load game");
    ASSERT_NE(loading, std::string::npos) << text;
    ASSERT_NE(init, std::string::npos) << text;
    EXPECT_LT(loading, init);
    EXPECT_NE(text.find("The game file '" + work.Path() + "/missing.ked' does not exist."), std::string::npos)
        << text;
    EXPECT_NE(text.find("m_gamePath: "), std::string::npos) << "every line goes to the named log";
    EXPECT_NE(run.output.find("Init failed: Init failed, could not load game.\nThe game file '" + work.Path() +
                              "/missing.ked' does not exist.\nFor more info view " + log + "."),
              std::string::npos)
        << "without a box its text goes to standard error: " << run.output;
    EXPECT_EQ(FileText(home / "TessarlineStudio/messages.log"), "") << "made at start, then left";
    EXPECT_FALSE(AnyConfigWritten()) << "a failed start writes no settings";
}

// A failed start names what failed, and the log it wrote, in full.
TEST_F(PlayerStart, AFailedStartSaysWhatFailed) {
    SaveGame("game.ked");
    std::filesystem::create_directories(work / "folder.ked");
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string config; // config.ini of the working directory, none when empty
        bool display;
        std::string cause;
    };
    const std::string startLog = home / "TessarlineStudio/messages.log";
    const Case cases[] = {
        {"no display", {"-w", "game.ked"}, "", false, "There is no display to show the game on: DISPLAY is not set."},
        {"a folder for the game", {"-w", "folder.ked"}, "", true,
         "The game file '" + work.Path() + "/folder.ked' is a folder; a game file is expected."},
        {"a config.ini of garbage", {"-w"}, "File = \r\n\x01\x02garbage\r\n", true,
         "No game file to play: none is given on the command line, nor by the key File of '" + work.Path() +
             "/config.ini'. Line 2 of '" + work.Path() + "/config.ini' is no \"key = value\" line: \x01\x02garbage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(work / "config.ini");
        if (!c.config.empty()) work.Write("config.ini", c.config);
        PlayerRun run = Run(c.args);
        run.withDisplay = c.display;
        // Without a display SDL falls back to a driver that keeps a block from
        // a library it unloads again; the leak check cannot name it.
        if (!c.display) run.environment.emplace_back("ASAN_OPTIONS", "detect_leaks=0");
        RunPlayer(run);
        EXPECT_EQ(run.status, 255) << run.output;
        EXPECT_NE(run.output.find("Init failed, could not load game.\n" + c.cause + "\nFor more info view "),
                  std::string::npos)
            << run.output;
        EXPECT_EQ(run.output.find("There is no game file or the game file is corrupted"), std::string::npos)
            << run.output;
        const size_t logNamed = run.output.find("For more info view " + home.Path());
        ASSERT_NE(logNamed, std::string::npos) << "the log's full path: " << run.output;
        const std::string named = run.output.substr(logNamed + 19, run.output.find(".\n", logNamed) - logNamed - 19);
        EXPECT_NE(FileText(named).find(c.cause), std::string::npos) << named;
    }
    std::filesystem::remove(work / "config.ini");
}

// A game the player cannot set up names the first error its load logged in
// the box, not only a pointer to the log: here the game's settings name no
// active character.
TEST_F(PlayerStart, AGameThatCannotBeSetUpNamesTheLoadsFirstError) {
    TTessarlineGame root;
    playertest::DescribeSettings(root, game);
    root.GetGameObject().SetLink(xn::GameFirstScene, playertest::MakeObject(root, eScenes, "Room"), false);
    ASSERT_TRUE(playertest::SaveGame(root, work / "nohero.ked"));
    PlayerRun run = Run({"-w", "nohero.ked"});
    RunPlayer(run);
    EXPECT_EQ(run.status, 255) << run.output;
    EXPECT_NE(
        run.output.find("could not be set up (see the log).\n\nThe game must have one character activated as "
                        "first character in the game settings\nFor more info view "),
        std::string::npos)
        << run.output;
}

// Without a sound device (as on this machine, or with ALSA's default device
// missing) the player says so in one line of its own; ALSA's two dozen lines
// of its own search stay unsaid.
TEST_F(PlayerStart, WithoutASoundDeviceOneLineSaysSo) {
    SaveGame("game.ked");
    std::filesystem::remove(GameLog());
    PlayerRun run = Run({"-w", "game.ked"});
    run.environment = {{"SDL_AUDIODRIVER", "alsa"}, {"ALSA_CONFIG_PATH", work / "no-alsa.conf"}};
    run.logFile = GameLog();
    run.stopWhenLogged = kLoaded;
    RunPlayer(run);
    EXPECT_TRUE(run.stopped) << run.output;
    EXPECT_EQ(run.output.find("ALSA lib"), std::string::npos) << run.output;
    const std::string said = "the game plays without sound.";
    const size_t first = run.output.find(said);
    ASSERT_NE(first, std::string::npos) << run.output;
    EXPECT_EQ(run.output.find(said, first + 1), std::string::npos) << "said once: " << run.output;
}

TEST_F(PlayerStart, ABrokenGameFileFails) {
    work.Write("game.ked", "<?xml version=\"1.0\"?>\n<Project version=\"209\"><Game");
    PlayerRun run = Run({"-w", "game.ked"});
    RunPlayer(run);
    EXPECT_EQ(run.status, 255);
    EXPECT_NE(run.output.find("Loading game from file 'game.ked' failed!"), std::string::npos) << run.output;
    EXPECT_FALSE(AnyConfigWritten());
}

TEST_F(PlayerStart, AGameWithoutCharactersFailsToInitialize) {
    TTessarlineGame root;
    playertest::DescribeSettings(root, game);
    ASSERT_TRUE(playertest::SaveGame(root, work / "game.ked"));
    std::filesystem::remove(GameLog());
    PlayerRun run = Run({"-w", "game.ked"});
    RunPlayer(run);
    EXPECT_EQ(run.status, 255);
    const std::string log = FileText(GameLog());
    const size_t characters = log.find("There must be at least one character for a valid game.");
    const size_t failed = log.find("Failed to initialize game.");
    ASSERT_NE(characters, std::string::npos) << log;
    ASSERT_NE(failed, std::string::npos) << log;
    EXPECT_LT(characters, failed);
    EXPECT_EQ(log.find("Time needed for loading game"), std::string::npos) << "the load did not finish";
    EXPECT_FALSE(AnyConfigWritten());
}

TEST_F(PlayerStart, AnEmptyConfigInTheWorkingDirectoryIsNamed) {
    work.Write("config.ini", "");
    PlayerRun run = Run({});
    RunPlayer(run);
    EXPECT_EQ(run.status, 255);
    const std::string config = work / "config.ini";
    EXPECT_NE(run.output.find("The settings file '" + config + "' is empty."), std::string::npos)
        << run.output;
    EXPECT_NE(
        run.output.find("No game file to play: none is given on the command line, nor by the key File of '" +
                        config + "'."),
        std::string::npos)
        << run.output;
}

TEST_F(PlayerStart, AWrongPasswordAndADamagedContainerAreToldApart) {
    TTessarlineGame root;
    playertest::Describe(root, game);
    ASSERT_TRUE(playertest::SaveComposedGame(root, work / "game.dat", "RIGHT99"));
    const std::string whole = playertest::ReadAll(work / "game.dat");
    struct Case {
        const char* name;
        std::string bytes;
        const char* password;
        const char* says;
    };
    const Case cases[] = {
        {"a wrong password", whole, "WRONG11", "is wrong: its index does not unscramble."},
        {"cut inside its index", whole.substr(0, 12), "RIGHT99", "is damaged: it ends inside its index."},
        {"its index overwritten at the end",
         whole.substr(0, 8 + 6 + 20 - 2) + "##" + whole.substr(8 + 6 + 20), "RIGHT99",
         "is damaged: its index is not framed by HDR and END."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        playertest::WriteAll(work / "game.dat", c.bytes);
        PlayerRun run = Run({"-w", "-p", c.password, "game.dat"});
        RunPlayer(run);
        EXPECT_EQ(run.status, 255);
        EXPECT_NE(run.output.find("composed file '" + work.Path() + "/game.dat' " + c.says),
                  std::string::npos)
            << run.output;
    }
}

// The processes whose environment holds the entry: those a run started, with
// its data home, and whatever they started in turn.
std::vector<pid_t> ProcessesWithEnvironment(const std::string& entry) {
    std::vector<pid_t> found;
    std::error_code error;
    for (const auto& process : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = process.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string environment = FileText(process.path() / "environ");
        for (size_t at = 0; at < environment.size(); at = environment.find('\0', at) + 1) {
            if (environment.compare(at, entry.size() + 1, entry + '\0') == 0) found.push_back(std::stoi(name));
            if (environment.find('\0', at) == std::string::npos) break;
        }
    }
    return found;
}

// A person at a desktop sees the error box of a failed start; ending the
// player from outside meanwhile ends it, as it ends any program, and takes
// the box with it: no process of the run is left, no box on the screen.
TEST_F(PlayerStart, ASignalEndsAPlayerShowingItsErrorBoxAndTheBox) {
    const std::string homeEntry = "XDG_DATA_HOME=" + home.Path();
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        PlayerRun run = Run({"-w", "missing.ked"});
        run.messageBoxes = true;
        run.stopWhen = [] { return playertest::WaitForWindowTitled("Init failed", 50); };
        run.stopBy = [signal](pid_t player) { kill(player, signal); };
        run.stopDelayMs = 0;
        RunPlayer(run);
        if (!run.stopped)
            GTEST_SKIP() << "the box cannot show on this display (no X core fonts?): " << run.output;
        EXPECT_EQ(run.signal, signal) << run.output;
        EXPECT_LT(run.milliseconds, 20000);
        std::this_thread::sleep_for(std::chrono::seconds(1));
        EXPECT_FALSE(playertest::WaitForWindowTitled("Init failed", 50)) << "the box is still on the screen";
        const std::vector<pid_t> left = ProcessesWithEnvironment(homeEntry);
        for (const pid_t pid : left)
            kill(pid, SIGKILL);
        EXPECT_TRUE(left.empty()) << left.size() << " process(es) of the run left";
    }
}

// The window is closed as a window manager closes it; the player takes that
// as its quit and ends as after SIGTERM.
TEST_F(PlayerStart, TheWindowIsTitledWithTheGameNameOrItsFileNameAndClosing) {
    struct Case {
        std::string name, file, title;
    };
    for (const Case& c :
         {Case{"Named Game", "game.ked", "Named Game"}, Case{"", "untitled.ked", "untitled"}}) {
        SCOPED_TRACE(c.file);
        game.name = c.name;
        SaveGame(c.file);
        PlayerRun run = Run({"-w", c.file});
        auto player = std::async(std::launch::async, [&run] { RunPlayer(run); });
        EXPECT_TRUE(playertest::WaitForWindowTitled(c.title, 20000, true));
        player.get();
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_TRUE(AnyConfigWritten()) << "closing the window writes the settings back";
        std::filesystem::remove_all(home.Path());
        std::filesystem::create_directories(home.Path());
    }
}

TEST_F(PlayerStart, ARunEndedFromOutsideWritesItsSettingsBack) {
    SaveGame("game.ked");
    RunUntilLoaded({"-w", "-ll", "Max", "game.ked"});
    EXPECT_NE(
        FileText(home / "TessarlineStudio/messages.log").find("m_gamePath: " + work.Path() + "/game.ked"),
        std::string::npos);
    const std::string log = FileText(GameLog());
    EXPECT_NE(log.find("Engine Version: 5.3.7 (Build 1251 from Build date: Aug  3 2026)"), std::string::npos)
        << "the log moved to the game's folder: " << log;
    EXPECT_EQ(FileText(GameConfig()),
              "MusicVolume = 100\r\nSoundVolume = 100\r\nSpeechVolume = 100\r\nMovieVolume = 100\r\n"
              "GlobalVolume = 100\r\nResizable = No\r\nIntro = Yes\r\nUseTextureCompression = Disabled\r\n"
              "LogLevel = Max\r\nLockCursor = No\r\n");
}

// SDL makes the window's context through EGL when told to (and, now and
// then, on its own): the renderer starts on it as on a GLX one.
TEST_F(PlayerStart, AContextMadeThroughEglStartsTheGame) {
    SaveGame("game.ked");
    std::filesystem::remove(GameLog());
    PlayerRun run = Run({"-w", "game.ked"});
    // Mesa's EGL library, unloaded by SDL_Quit, leaves an allocation of its
    // own unreferenced; the leak check would count it against the player.
    run.environment = {{"SDL_VIDEO_X11_FORCE_EGL", "1"}, {"ASAN_OPTIONS", "detect_leaks=0"}};
    run.logFile = GameLog();
    run.stopWhenLogged = kLoaded;
    RunPlayer(run);
    EXPECT_TRUE(run.stopped) << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(FileText(GameLog()).find("GLEW initialization error"), std::string::npos);
}

TEST_F(PlayerStart, APlayerWhoseXServerDiesEnds) {
    SaveGame("game.ked");
    playertest::PrivateXServer server;
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
    PlayerRun run = Run({"-w", "game.ked"});
    run.display = server.Display();
    run.logFile = GameLog();
    run.stopWhenLogged = kLoaded;
    run.stopBy = [&server](pid_t) { server.Stop(); };
    RunPlayer(run);
    EXPECT_TRUE(run.stopped) << run.output;
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("The connection to the X server is lost; the program ends."), std::string::npos)
        << run.output;
}

TEST_F(PlayerStart, ConfigInTheWorkingDirectoryNamesTheGameAndItsPassword) {
    TTessarlineGame root;
    playertest::Describe(root, game);
    ASSERT_TRUE(playertest::SaveComposedGame(root, work / "game.dat", "CFGPASS99"));
    work.Write("config.ini", "File = \"game.dat\"\r\nfullscreen = no\r\nPassword = CFGPASS99\r\n"
                             "MusicVolume = 101\r\nSoundVolume = 40\r\nv_x = 1\r\n");
    for (std::vector<std::string> args :
         {std::vector<std::string>{}, std::vector<std::string>{"-p", "CMDPASS77"}}) {
        SCOPED_TRACE(args.empty() ? "no arguments" : "a password option");
        std::filesystem::remove(GameConfig());
        PlayerRun run = RunUntilLoaded(args);
        const std::string log = FileText(GameLog()) + run.output;
        EXPECT_EQ(log.find("CFGPASS99"), std::string::npos) << "passwords are never logged";
        EXPECT_EQ(log.find("CMDPASS77"), std::string::npos);
        // The start-up file named a display setting, so it is written back.
        const std::string config = FileText(GameConfig());
        EXPECT_EQ(config.rfind("MusicVolume = 100\r\nSoundVolume = 40\r\n", 0), 0u) << config;
        EXPECT_NE(config.find("\r\nFullscreen = No\r\nResolution = 320x240\r\nResizable = No\r\n"),
                  std::string::npos)
            << config;
    }
}

TEST_F(PlayerStart, LockCursorAndResizableSurviveARestart) {
    SaveGame("game.ked");
    std::filesystem::create_directories(GameFolder());
    playertest::WriteAll(GameConfig(), "' mine\r\nResizable = Yes\r\nCustom = 1\r\nLockCursor = Yes\r\n");
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        RunUntilLoaded({"-w", "game.ked"});
        const std::string config = FileText(GameConfig());
        EXPECT_EQ(
            config.rfind(
                "' mine\r\nResizable = Yes\r\nCustom = 1\r\nLockCursor = Yes\r\nMusicVolume = 100\r\n", 0),
            0u)
            << config;
    }
}

TEST_F(PlayerStart, FieldListGoesToTheWorkingDirectoryAndNothingIsSaved) {
    SaveGame("game.ked");
    PlayerRun run = Run({"-doc", "-w", "game.ked"});
    RunPlayer(run);
    EXPECT_EQ(run.status, 0) << run.output;
    const std::string list = FileText(work / "fields.lst");
    EXPECT_EQ(list.rfind("Table: -1 game\n", 0), 0u);
    size_t headers = 0;
    for (size_t at = list.find("Table: "); at != std::string::npos; at = list.find("Table: ", at + 1))
        ++headers;
    EXPECT_EQ(headers, 45u);
    EXPECT_FALSE(AnyConfigWritten());
}

// The player connects to the port of its option, where only this test
// listens, and proves the token it was given.
TEST_F(PlayerStart, ADebuggerOnThisMachineGetsTheHandshake) {
    SaveGame("game.ked");
    TestServer editor;
    ASSERT_TRUE(editor.IsListening());
    const std::string token = "00112233445566778899aabbccddeeff";
    setenv(TDebugClient::kDebugTokenVariable, token.c_str(), 1);
    PlayerRun run = Run({"-deb", ":" + std::to_string(editor.Port()), "-doc", "-w", "game.ked"});
    auto player = std::async(std::launch::async, [&run] { RunPlayer(run); });
    ASSERT_TRUE(editor.Accept(20000));
    unsetenv(TDebugClient::kDebugTokenVariable);
    std::string tag, hello;
    ASSERT_TRUE(editor.ReadFrameSkippingLog(tag, hello, 20000));
    EXPECT_EQ(tag, "INIT");
    std::string nonce;
    EXPECT_TRUE(CheckPlayerHello(token, hello, nonce)) << hello;
    editor.SendFrame("LSET", "(30,1);5;");
    editor.SendFrame("STRT", DebugProof(token, kEditorProofLabel, nonce));
    player.get();
    EXPECT_EQ(run.status, 0) << run.output;
}

TEST_F(PlayerStart, AnAbsentDebuggerIsGivenUpOn) {
    SaveGame("game.ked");
    // Nothing listens on this other loopback address.
    PlayerRun run = Run({"-deb", "127.0.0.2:5555", "-doc", "-w", "game.ked"});
    RunPlayer(run);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("the game starts without it"), std::string::npos) << run.output;
    // Refused attempts give up after about five seconds; attempts that each
    // waited for their connect timeout would take fifty. The margin is for
    // a sanitizer build on a busy machine.
    EXPECT_LT(run.milliseconds, 25000);
}

} // namespace
