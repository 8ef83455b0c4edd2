// The real editor builds the demo from its command line behind the build
// progress dialog and exports it for Linux with the package the build made
// beside it; the exported archive, unpacked into an empty folder and started
// by its own start script, plays the garden. A platform without its package
// makes no game, and the command line says so and fails.

#include "DemoRun.h"
#include "EditorDemoRun.h"
#include "ExportedGame.h"

#include <gtest/gtest.h>

namespace {

using namespace editortest;

TEST(EditorBuildDemo, TheCommandLineBuildExportsAGameTheLinuxPlayerPlays) {
    // A fresh data home: the package is the one the build made beside the
    // programs.
    ScratchDir home;
    const std::string project = CopyDemo(home);
    ASSERT_TRUE(std::filesystem::exists(TES_PLAYER_PACKAGE));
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

    const ExportedPlay play = PlayExportedArchive(home, out + "Demo_linux.zip");
    ASSERT_TRUE(play.unpacked);
    EXPECT_NE(playertest::FileText(home / "game/start.sh").find("GAME_NAME=\"Tessarline Demo\"\n"),
              std::string::npos);
    EXPECT_TRUE(play.opened) << play.messages;
    EXPECT_TRUE(play.orlin) << play.messages;
    EXPECT_TRUE(play.shown) << "the garden's sky and lawn";
    EXPECT_EQ(play.messages.find("Error reading header"), std::string::npos);
}

TEST(EditorBuildDemo, APlatformWithoutItsPackageFailsTheCommandLineBuild) {
    ScratchDir home;
    const std::string project = CopyDemo(home);
    std::filesystem::create_directories(home / "data/Tessarline Editor/platform");
    playertest::PlayerRun build =
        EditorRun(home, project, {"-b", "-p", "Windows", "-t", "out/Demo.tes", "game.ked"});
    build.timeoutMs = 60000;
    playertest::RunPlayer(build);
    EXPECT_NE(build.status, 0) << build.output;
    const std::string log = playertest::FileText(home / "data/Tessarline Editor/teseditor.log");
    EXPECT_NE(log.find("The player package for Windows is not available."), std::string::npos) << log;
    EXPECT_FALSE(std::filesystem::exists(project + "/out/Demo_win32.zip"));
}

} // namespace
