// The build dialog in the real editor on a copy of the demo, with a loopback
// package service: with no player package on disk and Linux listed, Tools >
// "Build game..." asks for the platforms, the rows show their marks, the
// Linux row says "will be downloaded"; the output is named in the desktop's
// chooser; Build downloads the package, checks its SHA-1, records its date
// and builds the game, whose Linux archive plays the demo. A package that
// does not match keeps the installed one; settings the platform refuses are
// shown over the dialog and nothing is built.

#include "BuildDialogRoad.h"
#include "DesktopChooser.h"
#include "ExportedGame.h"
#include "http/tests/LoopbackServer.h"

#include <gtest/gtest.h>

namespace {

using namespace editortest;
using namespace builddialog;

TEST(EditorBuildDialogDemo, BuildFetchesTheMissingPackageAndBuildsForLinux) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    std::filesystem::create_directories(folder + "/out");

    ScratchDir service;
    std::filesystem::create_directories(service / "platforms");
    std::filesystem::copy_file(TES_PLAYER_PACKAGE, service / "platforms/tesplayer_linux.zip");
    WriteText(service / "json.txt", "{\"Platforms\":[{\"name\":\"Linux\",\"date\":\"2026-1-2\",\"hash\":\"" +
                                        Sha1Hex(TES_PLAYER_PACKAGE) + "\"}]}");
    LoopbackServer server(service.Path());
    ASSERT_TRUE(server.IsReady());
    const std::string settings = home / "data/Tessarline Editor/teseditor.ini";
    std::ofstream(settings, std::ios::app) << ("[General]\nUpdateHost=" + server.Host() + "\n");

    playertest::PlayerRun run = EditorRun(home, folder, {project});
    run.timeoutMs = 150000;
    bool done = false, opened = false, marks = false, listed = false, chosen = false, built = false;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        playertest::TWindowShot page, shot;
        int box[4] = {0, 0, 0, 0};
        opened = OpenBuildDialog(page, shot, box);
        demotest::SaveShot(shot, "build-dialog");
        if (!opened) return true;
        // The rows' platform marks: the Windows panes' blue, the Android green.
        marks = RowInColour(shot, box, 80, 160, 235) > 0 && RowInColour(shot, box, 130, 200, 90) > 0;
        // The output named in the desktop's chooser, in the project's "out".
        int browseX = 0, browseY = 0;
        if (!BrowseButton(shot, box, browseX, browseY)) return true;
        ClickOpeningChooser(shot, browseX, browseY);
        chosen = TypeInDesktopChooser("Save File", "out/Demo.tes");
        if (!chosen) return true;
        CaptureSteady(shot);
        demotest::SaveShot(shot, "build-chosen");
        // The Linux row: its package is listed and not on disk.
        const int linux = RowInColourWithin(shot, box, 255, 255, 102, 15000);
        listed = linux > 0;
        if (!listed) return true;
        ClickAt(shot, box[0] + 80, linux);
        int row = 0;
        const std::vector<int> buttons = ButtonsAfterRowClick(box, row, shot);
        if (buttons.size() < 2) return true;
        ClickAt(shot, buttons[0], row);
        playertest::PointInWindowTitled(kTitle, page.width / 2, page.height - 10);
        // The end comes 2 s after SIGTERM, done or not: the platform's
        // archive, made after the report, is waited for by the build's
        // last line.
        built = FileHolds(
                    folder + "/out/report.txt", [](const std::string& t) { return !t.empty(); }, 60000) &&
                FileHolds(
                    settings, [](const std::string& t) { return t.find("2026-1-2") != std::string::npos; },
                    10000) &&
                FileHolds(
                    home / "data/Tessarline Editor/teseditor.log",
                    [](const std::string& t) { return t.find("#ProgressFinished") != std::string::npos; },
                    120000);
        CaptureUntil(
            1000, [](const playertest::TWindowShot&) { return true; }, &shot);
        demotest::SaveShot(shot, "build-progress");
        return true;
    };
    playertest::RunPlayer(run);
    EXPECT_TRUE(opened) << "the build dialog";
    EXPECT_TRUE(marks) << "the platforms' marks";
    EXPECT_TRUE(chosen) << "the desktop's chooser";
    EXPECT_TRUE(listed) << "the Linux row: will be downloaded";
    EXPECT_TRUE(built) << "the build and the package's date";
    EXPECT_TRUE(run.stopped) << run.output;
    const std::string local = home / "data/Tessarline Editor/platform/tesplayer_linux.zip";
    EXPECT_EQ(Sha1Hex(local), Sha1Hex(TES_PLAYER_PACKAGE)) << "the package fetched whole";
    EXPECT_NE(playertest::FileText(settings).find("LinuxVersion=2026-1-2"), std::string::npos)
        << playertest::FileText(settings);
    EXPECT_NE(playertest::FileText(project).find("GameComposedFile=\"" + folder + "/out/Demo.tes\""),
              std::string::npos)
        << "the chosen output stored with the build";
    ASSERT_TRUE(std::filesystem::exists(folder + "/out/Demo_linux.zip"));

    const ExportedPlay play = PlayExportedArchive(home, folder + "/out/Demo_linux.zip");
    ASSERT_TRUE(play.unpacked);
    EXPECT_TRUE(play.opened) << play.messages;
    EXPECT_TRUE(play.shown) << "the garden's sky and lawn";
}

// A later date with a digest that does not match: the Linux row says "out
// of date", Build fetches the package, finds the mismatch and reports it;
// the installed package, its date and the output folder stay as they were.
TEST(EditorBuildDialogDemo, AMismatchingPackageLeavesTheInstalledOne) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    std::string text = playertest::FileText(project);
    const std::string unset = "GameComposedFile=\"\"";
    text.replace(text.find(unset), unset.size(), "GameComposedFile=\"out/Demo.tes\"");
    WriteText(project, text);
    const std::string local = home / "data/Tessarline Editor/platform/tesplayer_linux.zip";
    std::filesystem::create_directories(std::filesystem::path(local).parent_path());
    std::filesystem::copy_file(TES_PLAYER_PACKAGE, local);

    ScratchDir service;
    WriteText(service / "platforms/tesplayer_linux.zip", "not the player");
    WriteText(service / "json.txt", "{\"Platforms\":[{\"name\":\"Linux\",\"date\":\"2026-2-1\",\"hash\":\"" +
                                        Sha1Hex(TES_PLAYER_PACKAGE) + "\"}]}");
    LoopbackServer server(service.Path());
    ASSERT_TRUE(server.IsReady());
    const std::string settings = home / "data/Tessarline Editor/teseditor.ini";
    std::ofstream(settings, std::ios::app)
        << ("[General]\nUpdateHost=" + server.Host() + "\n[Platform]\nLinuxVersion=2026-1-2\n");

    playertest::PlayerRun run = EditorRun(home, folder, {project});
    run.timeoutMs = 150000;
    bool done = false, listed = false, reported = false;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        playertest::TWindowShot page, shot, before;
        int box[4] = {0, 0, 0, 0};
        if (!OpenBuildDialog(page, shot, box)) return true;
        const int linux = RowInColourWithin(shot, box, 255, 255, 102, 15000);
        listed = linux > 0;
        if (!listed) return true;
        ClickAt(shot, box[0] + 80, linux);
        int row = 0;
        const std::vector<int> buttons = ButtonsAfterRowClick(box, row, before);
        if (buttons.size() < 2) return true;
        ClickAt(before, buttons[0], row);
        playertest::PointInWindowTitled(kTitle, page.width / 2, page.height - 10);
        // The message box over the build dialog, which stays.
        reported = CaptureUntil(
            20000,
            [&](const playertest::TWindowShot& s) {
                int inner[4] = {0, 0, 0, 0};
                return DialogBox(page, s, inner, 600, 500) && RowInColour(s, box, 255, 255, 102) > 0 &&
                       ButtonMiddles(s, box, row).size() == 1;
            },
            &shot);
        demotest::SaveShot(shot, "build-mismatch");
        return true;
    };
    playertest::RunPlayer(run);
    EXPECT_TRUE(listed) << "the Linux row: out of date";
    EXPECT_TRUE(reported) << "the package's failure reported over the dialog";
    EXPECT_TRUE(run.stopped) << run.output;
    EXPECT_EQ(Sha1Hex(local), Sha1Hex(TES_PLAYER_PACKAGE)) << "the installed package stays";
    EXPECT_FALSE(std::filesystem::exists(local + ".download"));
    EXPECT_FALSE(std::filesystem::exists(folder + "/out/report.txt"));
    EXPECT_NE(playertest::FileText(settings).find("LinuxVersion=2026-1-2"), std::string::npos)
        << playertest::FileText(settings);
}

// Android's settings with a package name its exporter refuses, its package
// on disk and listed as current: Build shows the refusal in a box over the
// dialog, which stays with its rows, and no build starts.
TEST(EditorBuildDialogDemo, SettingsThePlatformRefusesAreShownOverTheDialogAndNothingIsBuilt) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    std::string text = playertest::FileText(project);
    for (const auto& [unset, set] :
         {std::pair<std::string, std::string>{"GameComposedFile=\"\"", "GameComposedFile=\"out/Demo.tes\""},
          {"GameBuildOptions=\"\"", "GameBuildOptions=\"15;android/package;13;com.Acme.game;\""}}) {
        ASSERT_NE(text.find(unset), std::string::npos) << unset;
        text.replace(text.find(unset), unset.size(), set);
    }
    WriteText(project, text);
    const std::string local = home / "data/Tessarline Editor/platform/tesplayer_android.zip";
    WriteText(local, "the Android player");

    ScratchDir service;
    WriteText(service / "json.txt",
              "{\"Platforms\":[{\"name\":\"Android\",\"date\":\"2026-1-2\",\"hash\":\"" + Sha1Hex(local) +
                  "\"}]}");
    LoopbackServer server(service.Path());
    ASSERT_TRUE(server.IsReady());
    const std::string settings = home / "data/Tessarline Editor/teseditor.ini";
    std::ofstream(settings, std::ios::app)
        << ("[General]\nUpdateHost=" + server.Host() + "\n[Platform]\nAndroidVersion=2026-1-2\n");

    playertest::PlayerRun run = EditorRun(home, folder, {project});
    run.timeoutMs = 150000;
    bool done = false, listed = false, refused = false;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        playertest::TWindowShot page, shot;
        int box[4] = {0, 0, 0, 0};
        if (!OpenBuildDialog(page, shot, box)) return true;
        const int android = RowInColourWithin(shot, box, 102, 255, 102, 15000);
        listed = android > 0;
        if (!listed) return true;
        ClickAt(shot, box[0] + 80, android);
        int row = 0;
        const std::vector<int> buttons = ButtonsAfterRowClick(box, row, shot);
        if (buttons.size() < 2) return true;
        ClickAt(shot, buttons[0], row);
        playertest::PointInWindowTitled(kTitle, page.width / 2, page.height - 10);
        // The box's one OK button over the dialog, whose rows still show.
        refused = CaptureUntil(
            20000,
            [&](const playertest::TWindowShot& s) {
                return RowInColour(s, box, 102, 255, 102) > 0 && ButtonMiddles(s, box, row).size() == 1;
            },
            &shot);
        demotest::SaveShot(shot, "build-refused");
        return true;
    };
    playertest::RunPlayer(run);
    EXPECT_TRUE(listed) << "the Android row: locally available";
    EXPECT_TRUE(refused) << "the refusal over the dialog";
    EXPECT_TRUE(run.stopped) << run.output;
    const std::string log = playertest::FileText(home / "data/Tessarline Editor/teseditor.log");
    EXPECT_NE(log.find("build dialog: invalid package name"), std::string::npos) << log;
    EXPECT_FALSE(std::filesystem::exists(folder + "/out/report.txt")) << "no build starts";
}

} // namespace
