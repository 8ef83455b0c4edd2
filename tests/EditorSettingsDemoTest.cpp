// The editor's settings written by hand hold: while the real editor runs,
// the author adds an [Export] section to teseditor.ini and another run of
// the editor (a "tesedit -b" of another project) has put its project at
// the top of the recent list; the editor opens the demo from its home page
// and quits from File > Quit, and the file still holds the keys and both
// recent rows, the demo first. The project file stays byte for byte.

#include "EditorDemoRun.h"
#include "game/control/tests/player/PlayerRun.h"
#include "platform/tests/ScratchDir.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace editortest;

constexpr const char* kOtherProject = "/elsewhere/other.ked";
constexpr const char* kExportKeys = "[Export]\r\nApkSigner=/sdk/apksigner\r\nKeystorePassword=secret-word\r\n";

// The edit an author makes in a text editor, and the row another run's
// save left, both while this editor runs. The lock its saves take is held
// meanwhile, so that a save of the editor's own cannot come between the
// edit's read and its write.
bool EditByHand(const std::string& ini, const std::string& project) {
    const int lock = open((ini + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0 || flock(lock, LOCK_EX) != 0) return false;
    std::string text = playertest::FileText(ini);
    const std::string row = "File0=" + project;
    const size_t at = text.find(row);
    if (at != std::string::npos)
        text.replace(at, row.size(), std::string("File0=") + kOtherProject + "\r\nFile1=" + project);
    text += kExportKeys;
    std::ofstream(ini, std::ios::binary | std::ios::trunc) << text;
    close(lock);
    return at != std::string::npos;
}

TEST(EditorSettingsDemo, KeysAndRecentRowsWrittenWhileTheEditorRunsOutlastItsQuit) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    const std::string original = playertest::FileText(project);
    const std::string ini = home / "data/Tessarline Editor/teseditor.ini";
    std::ofstream(ini, std::ios::app) << "[LastOpened]\nFile0=" << project << "\n";
    playertest::PlayerRun run = EditorRun(home, folder, {});
    run.timeoutMs = 180000;
    // The road ends the editor itself, from its menu.
    run.stopBy = [](pid_t) {};
    bool done = false, edited = false, opened = false, quit = false;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        playertest::TWindowShot shot;
        int x = 0, y = 0;
        const bool homeShown = WaitForRecentEntry(shot, x, y);
        EXPECT_TRUE(homeShown) << "the home page's recent entry";
        if (!homeShown) return true;
        InputTaken();
        edited = EditByHand(ini, project);
        if (!edited) return true;
        playertest::ClickInWindowTitled(kTitle, (x + 0.5) / shot.width, (y + 0.5) / shot.height);
        opened = WaitForGamePage(shot);
        if (!opened) return true;
        quit = ClickFileQuit(shot);
        return true;
    };
    playertest::RunPlayer(run);
    EXPECT_TRUE(edited) << "the recent row found in teseditor.ini";
    EXPECT_TRUE(opened) << "the Game page of the demo opened from the home page";
    EXPECT_TRUE(quit) << "File > Quit";
    EXPECT_EQ(run.status, 0) << run.output;
    const std::string text = playertest::FileText(ini);
    EXPECT_NE(text.find(kExportKeys), std::string::npos) << text;
    const std::string recent = "[LastOpened]\r\nFile0=" + project + "\r\nFile1=" + kOtherProject + "\r\n";
    EXPECT_NE(text.find(recent), std::string::npos) << text;
    EXPECT_NE(text.find("[PluginTrust]\r\nFolder0="), std::string::npos) << text;
    EXPECT_TRUE(playertest::FileText(project) == original) << "the project file byte for byte";
}

} // namespace
