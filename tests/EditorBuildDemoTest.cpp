// The real editor builds the demo from its command line behind the build
// progress dialog and exports it for Linux with the package the build made
// beside it; the exported archive, unpacked into an empty folder and started
// by its own start script, plays the garden. A platform without its package
// makes no game, and the command line says so and fails.

#include "DemoRun.h"
#include "EditorDemoRun.h"
#include "ExportedGame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

// A copy of the demo that names files outside its folder: its second font
// by "..", its third the system's DejaVu font, and a picture that is a link
// out of the folder; the first font stays inside.
std::string DemoReachingOut(const ScratchDir& home, bool trusted) {
    const std::string project = trusted ? CopyDemo(home) : CopyDemoUntrusted(home);
    std::filesystem::create_directories(home / "secret");
    std::ofstream(home / "secret/id_rsa") << "-----BEGIN OPENSSH PRIVATE KEY-----\n";
    std::filesystem::rename(project + "/pictures/net.png", home / "secret/net.png");
    std::filesystem::create_symlink(home / "secret/net.png", project + "/pictures/net.png");
    std::string text = playertest::FileText(project + "/game.ked");
    const std::string system = "FontTrueTypeFontPath=\"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf\"";
    const size_t font = text.find(system);
    if (font != std::string::npos)
        text.replace(font, system.size(), "FontTrueTypeFontPath=\"../secret/id_rsa\"");
    std::ofstream(project + "/game.ked", std::ios::binary | std::ios::trunc) << text;
    return project;
}

// Each build in a network namespace of its own: what the report lists and
// the exit status, for a trusted project, an untrusted one, and an
// untrusted one told to build anyway.
TEST(EditorBuildDemo, ABuildNamesWhatItTakesFromOutsideTheProjectAndAnUntrustedOneStops) {
    const struct {
        const char* what;
        bool trusted;
        bool allow;
        int status;
    } builds[] = {
        {"trusted", true, false, 0},
        {"not trusted", false, false, 1},
        {"not trusted, built anyway", false, true, 0},
    };
    const struct {
        const char* path;
        bool listed;
    } inputs[] = {
        {"fonts/console.ttf", false},
        {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", true},
        {"../secret/id_rsa", true},
        {"pictures/net.png", true},
    };
    for (const auto& b : builds) {
        ScratchDir home;
        const std::string project = DemoReachingOut(home, b.trusted);
        std::vector<std::string> args = {"-n",       TES_PLAYER, "-b",           "-p",
                                         "TesFiles", "-t",       "out/Game.tes", "game.ked"};
        if (b.allow) args.push_back("--allow-outside-files");
        playertest::PlayerRun build = EditorRun(home, project, args);
        build.program = "/usr/bin/unshare";
        build.timeoutMs = 60000;
        playertest::RunPlayer(build);
        EXPECT_EQ(build.status, b.status) << b.what << "\n" << build.output;
        const std::string report = playertest::FileText(project + "/out/report.txt");
        const size_t heading = report.find("Files from outside the project folder:\r\n");
        ASSERT_NE(heading, std::string::npos) << b.what << "\n" << report;
        // The containers' listings follow it.
        const size_t listEnd = report.find("Container", heading);
        const std::string listed =
            report.substr(heading, listEnd == std::string::npos ? std::string::npos : listEnd - heading);
        for (const auto& input : inputs) {
            EXPECT_EQ(listed.find(input.path) != std::string::npos, input.listed)
                << b.what << ": " << input.path << "\n"
                << listed;
            EXPECT_EQ(build.output.find("  " + std::string(input.path) + "\n") != std::string::npos,
                      input.listed)
                << b.what << ": standard error lists " << input.path << "\n"
                << build.output;
        }
        EXPECT_EQ(build.output.find("Build anyway?") != std::string::npos, b.status != 0) << build.output;
        EXPECT_EQ(std::filesystem::exists(project + "/out/Game.tes"), b.status == 0) << b.what;
    }
}

} // namespace
