// The plug-ins page in the real editor on a copy of the demo, against a
// loopback plug-in directory: the demo's Greeter is offered in a newer
// version and marked for update, Sparkle is installed from the
// directory's archive, Ctrl+S keeps it in the project, and the real player
// then runs Sparkle's player.lua from the saved project. An archive that
// unpacks to 2 GiB from 2 MB, offered as Sparkle's, is refused with one
// line and leaves nothing behind.

#include "DemoRun.h"
#include "EditorDemoRun.h"
#include "ZipBomb.h"
#include "game/control/tests/player/PlayerRun.h"
#include "game/control/tests/player/WindowTitles.h"
#include "platform/tests/PythonService.h"
#include "platform/tests/ScratchDir.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace editortest;

// The plug-ins button: the last workspace button of the right bar.
constexpr int kPluginsButtonFromRight = 89;
// The page's columns: the list from below its search box and the switch
// that lets the project's plug-ins run, the panels right of it.
constexpr int kListTop = 96;
constexpr int kPanelLeft = 400;

constexpr const char* kLoaded = "Sparkle: loaded";

// plugin_directory.py on a free loopback port, ended with the object.
// Sparkle's archive is the file given, when one is.
class PluginDirectory : public PythonService {
public:
    explicit PluginDirectory(const std::string& log, const std::string& sparkle = std::string())
        : PythonService(std::string(TES_SOURCE_DIR) + "/tests/plugin_directory.py", Arguments(log, sparkle)) {}

private:
    static std::vector<std::string> Arguments(const std::string& log, const std::string& sparkle) {
        std::vector<std::string> arguments = {"--log", log};
        if (!sparkle.empty()) arguments.insert(arguments.end(), {"--sparkle", sparkle});
        return arguments;
    }
};

// The editor's buttons: white captions on a strong blue.
bool IsButton(uint32_t pixel) {
    const int r = int(pixel >> 16), g = int((pixel >> 8) & 0xFF), b = int(pixel & 0xFF);
    return b > 200 && r < 110 && g > 90 && g < 170;
}

// The middles of the buttons along one row of the panel area.
std::vector<int> ButtonsAlong(const playertest::TWindowShot& shot, int y) {
    std::vector<int> middles;
    int start = -1;
    for (int x = kPanelLeft; x <= shot.width - 200; ++x) {
        const bool on = x < shot.width - 200 && IsButton(shot.At(x, y));
        if (on && start < 0) start = x;
        if (!on && start >= 0) {
            if (x - start > 20) middles.push_back((start + x) / 2);
            start = -1;
        }
    }
    return middles;
}

// The list's items from its lines of text: each item shows its title, its
// info line and its badge close together, the next item further down; the
// title line of each.
std::vector<std::pair<int, int>> ListItems(const std::vector<std::pair<int, int>>& lines) {
    std::vector<std::pair<int, int>> titles;
    int last = -100;
    for (const auto& line : lines) {
        if (line.first - last > 15) titles.push_back(line);
        last = line.second;
    }
    return titles;
}

// The header row of the shown panel: the first row down the panel area
// that crosses a button.
int HeaderRow(const playertest::TWindowShot& shot) {
    for (int y = 35; y < 200; ++y)
        if (!ButtonsAlong(shot, y).empty()) return y;
    return -1;
}

// What the page showed on the way to Sparkle's Install.
struct PageSeen {
    bool shown = false;
    bool listed = false;
    size_t greeterButtons = 0;
    size_t rows = 0;
};

// The Game page, the plug-ins page with the directory's list and Greeter's
// panel, then Sparkle's row and its one button, Install, clicked; false
// where a step did not come.
bool ClickSparklesInstall(const std::string& requests, PageSeen& seen) {
    playertest::TWindowShot shot;
    seen.shown = WaitForGamePage(shot);
    if (!seen.shown) return false;
    ClickAt(shot, shot.width - kPluginsButtonFromRight, 14);
    seen.listed = FileHolds(
        requests, [](const std::string& t) { return t.find("GET /plugindir/") != std::string::npos; }, 15000);
    // Greeter, the project's plug-in, is shown first: Remove, Update
    // (the directory's version 2 is above its 1) and Deactivate.
    CaptureUntil(
        10000,
        [&](const playertest::TWindowShot& s) {
            const int header = HeaderRow(s);
            return header > 0 && ButtonsAlong(s, header + 4).size() == 3;
        },
        &shot);
    demotest::SaveShot(shot, "plugins-page");
    const int header = HeaderRow(shot);
    seen.greeterButtons = header > 0 ? ButtonsAlong(shot, header + 4).size() : 0;
    const std::vector<std::pair<int, int>> listRows =
        ListItems(TextRows(shot, 2, kPanelLeft - 10, kListTop, shot.height - 60));
    seen.rows = listRows.size();
    if (seen.rows < 2) return false;
    ClickAt(shot, 40, (listRows[1].first + listRows[1].second) / 2);
    CaptureUntil(
        5000,
        [&](const playertest::TWindowShot& s) {
            const int row = HeaderRow(s);
            return row > 0 && ButtonsAlong(s, row + 4).size() == 1;
        },
        &shot);
    demotest::SaveShot(shot, "plugins-sparkle");
    const int sparkleHeader = HeaderRow(shot);
    if (sparkleHeader < 0) return false;
    const std::vector<int> install = ButtonsAlong(shot, sparkleHeader + 4);
    if (install.size() != 1) return false;
    ClickAt(shot, install[0], sparkleHeader + 4);
    return true;
}

// The editor on the demo copy in the folder, its plug-in directory the one
// on the port.
playertest::PlayerRun DirectoryRun(const ScratchDir& home, const std::string& folder, int port) {
    playertest::PlayerRun run = EditorRun(home, folder, {folder + "/game.ked"});
    std::filesystem::create_directories(run.dataHome + "/Tessarline Editor");
    const std::string address = "http://127.0.0.1:" + std::to_string(port);
    std::ofstream ini(run.dataHome + "/Tessarline Editor/teseditor.ini", std::ios::app);
    ini << "[General]\nDebug=1\n[Plugins]\nDirectoryAddress=" << address << "\nImageAddress=" << address << "\n";
    run.timeoutMs = 180000;
    return run;
}

TEST(EditorPluginsPageDemo, TheDirectoryMarksTheGreetersUpdateAndSparkleInstallsAndPlays) {
    ScratchDir home;
    const std::string requests = home / "requests.log";
    PluginDirectory directory(requests);
    ASSERT_GT(directory.Port(), 0);
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    const std::string demo = playertest::FileText(project);
    playertest::PlayerRun run = DirectoryRun(home, folder, directory.Port());
    bool done = false, installed = false;
    PageSeen seen;
    std::string saved, played;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        if (!ClickSparklesInstall(requests, seen)) return true;
        // Installed: the download and the unpacking run on a worker, so the
        // file comes when they are done, and then Sparkle's panel shows Remove
        // and Deactivate.
        playertest::TWindowShot shot;
        const std::string unpacked = folder + "/plugins/Sparkle/player.lua";
        installed = testwait::WaitUntil("Sparkle's unpacked " + unpacked, 30000,
                                        [&] { return std::filesystem::exists(unpacked); }) &&
                    CaptureUntil(
                        20000,
                        [&](const playertest::TWindowShot& s) {
                            const int row = HeaderRow(s);
                            return row > 0 && ButtonsAlong(s, row + 4).size() == 2;
                        },
                        &shot, "Sparkle's panel with its two buttons, Remove and Deactivate");
        demotest::SaveShot(shot, "plugins-installed");
        SaveProject(shot);
        saved = FileWhen(project, 15000, [&](const std::string& text) { return text != demo; });
        if (saved != demo) played = PlayerLogUntil(TES_REAL_PLAYER, folder, kLoaded);
        return true;
    };
    playertest::RunPlayer(run);
    const std::string asked = playertest::FileText(requests);
    EXPECT_TRUE(seen.shown) << "the Game page under the top bar";
    EXPECT_TRUE(seen.listed) << asked;
    EXPECT_EQ(seen.greeterButtons, 3u) << "Greeter offers its update";
    EXPECT_EQ(seen.rows, 2u) << "Greeter and Sparkle in the list";
    EXPECT_NE(asked.find("POST /plugindir/download/?id=7 ID=7"), std::string::npos) << asked;
    EXPECT_TRUE(installed) << "Sparkle unpacked and listed as installed";
    EXPECT_NE(saved.find("PluginActive=\"T\" PluginDirectory=\"Sparkle\""), std::string::npos)
        << "Ctrl+S keeps Sparkle in the project";
    EXPECT_NE(played.find(kLoaded), std::string::npos) << played;
}

// The refusal is the unpacking's one line and the install's box; the
// editor answers the next input, the plug-in folder holds nothing of the
// 2 GiB and the project does not take Sparkle in.
TEST(EditorPluginsPageDemo, AnArchiveThatUnpacksToFarMoreThanItsSizeIsRefused) {
    ScratchDir home;
    const std::string bomb = home / "bomb.zip";
    std::string output;
    ASSERT_TRUE(MakeZipBomb(bomb, "player.lua", &output)) << output;
    const std::string requests = home / "requests.log";
    PluginDirectory directory(requests, bomb);
    ASSERT_GT(directory.Port(), 0);
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    const std::string demo = playertest::FileText(project);
    const std::string log = home / "data/Tessarline Editor/teseditor.log";
    playertest::PlayerRun run = DirectoryRun(home, folder, directory.Port());
    bool done = false, clicked = false, failed = false, answers = false;
    PageSeen seen;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        clicked = ClickSparklesInstall(requests, seen);
        failed = clicked &&
                 FileHolds(
                     log, [](const std::string& t) { return t.find("Extraction failed") != std::string::npos; },
                     60000);
        answers = failed && InputTaken();
        return true;
    };
    playertest::RunPlayer(run);
    const std::string logged = playertest::FileText(log);
    EXPECT_TRUE(clicked) << "Sparkle's Install";
    EXPECT_TRUE(failed) << logged;
    EXPECT_TRUE(answers) << "the editor takes input after the refusal";
    const size_t at = logged.find(" is refused: it unpacks to more than ");
    EXPECT_NE(at, std::string::npos) << logged;
    EXPECT_EQ(at, logged.rfind(" is refused: it unpacks to more than ")) << "one line";
    EXPECT_LE(FolderBytes(folder + "/plugins"), FolderBytes(std::string(TES_SOURCE_DIR) + "/data/demo/plugins"))
        << "nothing of the archive stays";
    EXPECT_EQ(playertest::FileText(project), demo) << "the project as it was";
}

} // namespace
