// The real editor builds the demo from its command line behind the build
// progress dialog and exports it for Linux; the exported archive, unpacked
// into an empty folder and started by its own start script, plays the
// garden.

#include "DemoRun.h"
#include "EditorDemoRun.h"

#include <gtest/gtest.h>

namespace {

using namespace editortest;

// The player package where the editor looks for it: its per-user data.
void InstallPlayerPackage(const ScratchDir& home) {
    const std::string folder = home / "data/Tessarline Editor/platform";
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(TES_PLAYER_PACKAGE, folder + "/tesplayer_linux.zip");
}

// The pixel at a point of the demo's 640 x 360 frame: the exported
// config.ini starts the player full screen, scaled to the screen.
uint32_t AtGamePoint(const playertest::TWindowShot& shot, int x, int y) {
    return shot.At(x * shot.width / 640, y * shot.height / 360);
}

// Captures the game's window until its sky and lawn show (at most 30 s),
// where the demo played from its project shows them.
bool GardenShown() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (playertest::TWindowShot shot; std::chrono::steady_clock::now() < until;
         std::this_thread::sleep_for(std::chrono::milliseconds(100)))
        if (playertest::CaptureWindowTitled(demotest::kTitle, shot) &&
            demotest::Near(AtGamePoint(shot, 10, 10), 100, 159, 221) &&
            demotest::Near(AtGamePoint(shot, 10, 300), 81, 140, 55))
            return true;
    return false;
}

bool Unzip(const std::string& archive, const std::string& folder) {
    std::filesystem::create_directories(folder);
    const std::string command = "unzip -q '" + archive + "' -d '" + folder + "'";
    return std::system(command.c_str()) == 0;
}

TEST(EditorBuildDemo, TheCommandLineBuildExportsAGameTheLinuxPlayerPlays) {
    ScratchDir home;
    const std::string project = CopyDemo(home);
    InstallPlayerPackage(home);
    playertest::PlayerRun build =
        EditorRun(home, project, {"-b", "-p", "Linux", "-t", "out/Demo.tes", "game.ked"});
    build.timeoutMs = 60000;
    playertest::RunPlayer(build);
    ASSERT_EQ(build.status, 0) << build.output;
    const std::string log = playertest::FileText(home / "data/Tessarline Editor/teseditor.log");
    EXPECT_NE(log.find("Finished"), std::string::npos) << log;
    const std::string out = project + "/out/";
    for (const char* name : {"Demo.tes", "Scene000.ks", "Character000.kc", "Interfaces.ki", "report.txt",
                             "config.ini", "Demo_linux.zip"})
        EXPECT_TRUE(std::filesystem::exists(out + name)) << name;
    const std::string report = playertest::FileText(out + "report.txt");
    EXPECT_EQ(report.find("Missing:"), std::string::npos) << report;
    EXPECT_EQ(playertest::FileText(out + "config.ini").rfind("FILE = Demo.tes", 0), 0u);

    const std::string game = home / "game";
    ASSERT_TRUE(Unzip(out + "Demo_linux.zip", game));
    EXPECT_NE(playertest::FileText(game + "/start.sh").find("GAME_NAME=\"Tessarline Demo\"\n"),
              std::string::npos);
    const std::string playerHome = home / "player";
    const std::string start = game + "/start.sh";
    const pid_t player = StartPlayerIn(start.c_str(), home.Path(), playerHome);
    const std::string messages = playerHome + "/Tessarline/Tessarline Demo/messages.log";
    const bool opened = FileHolds(
        messages,
        [](const std::string& t) {
            return t.find("Demo start action: the garden opens") != std::string::npos;
        },
        30000);
    // The garden as the demo shows it when played from its project: sky
    // above the lawn.
    const bool shown = playertest::WaitForWindowTitled(demotest::kTitle, 30000) && GardenShown();
    const bool orlin = FileHolds(
        messages,
        [](const std::string& t) { return t.find("Demo Orlin: the garden waits") != std::string::npos; },
        30000);
    StopRealPlayer(player);
    EXPECT_TRUE(opened) << playertest::FileText(messages);
    EXPECT_TRUE(orlin) << playertest::FileText(messages);
    EXPECT_TRUE(shown) << "the garden's sky and lawn";
    EXPECT_EQ(playertest::FileText(messages).find("Error reading header"), std::string::npos);
}

} // namespace
