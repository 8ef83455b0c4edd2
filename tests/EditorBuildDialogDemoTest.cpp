// The build dialog in the real editor on a copy of the demo whose game file
// is set, with no player package on disk and a loopback package service
// that lists Linux: Tools > "Build game..." asks for the platforms, the
// Linux row says "will be downloaded"; Build downloads the package, checks
// its SHA-1, records its date and builds the game, whose Linux archive the
// build writes.

#include "DemoRun.h"
#include "EditorDemoRun.h"
#include "jobs/http/tests/LoopbackServer.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using namespace editortest;

std::string Sha1Hex(const std::string& path) {
    std::string output;
    FILE* pipe = popen(("sha1sum '" + path + "'").c_str(), "r");
    if (pipe == nullptr) return "";
    char line[256] = {};
    if (std::fgets(line, sizeof line, pipe) != nullptr) output = line;
    pclose(pipe);
    return output.substr(0, 40);
}

void WriteText(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The box that differs from the page below the top bar: the dialog.
bool DialogBox(const playertest::TWindowShot& page, const playertest::TWindowShot& shot, int box[4]) {
    box[0] = shot.width;
    box[1] = shot.height;
    box[2] = -1;
    box[3] = -1;
    for (int y = 40; y < shot.height - 30; ++y)
        for (int x = 0; x < shot.width; ++x) {
            if (page.At(x, y) == shot.At(x, y)) continue;
            box[0] = std::min(box[0], x);
            box[1] = std::min(box[1], y);
            box[2] = std::max(box[2], x);
            box[3] = std::max(box[3], y);
        }
    return box[2] - box[0] > 600 && box[3] - box[1] > 500;
}

constexpr uint32_t kAccent = 0x3D7EEA;
constexpr int kButtonRun = 24;

// The middle row of the text drawn in a colour inside the box; -1 without.
int RowInColour(const playertest::TWindowShot& shot, const int box[4], int r, int g, int b) {
    int first = -1, last = -1;
    for (int y = box[1]; y <= box[3]; ++y)
        for (int x = box[0]; x <= box[2]; ++x)
            if (demotest::Near(shot.At(x, y), r, g, b, 30)) {
                if (first < 0) first = y;
                last = y;
                break;
            }
    return first < 0 ? -1 : (first + last) / 2;
}

// The accent-blue buttons of the box's lowest button row: their middles.
std::vector<int> ButtonMiddles(const playertest::TWindowShot& shot, const int box[4], int& row) {
    for (row = std::min(box[3], shot.height - 1); row >= box[1]; --row) {
        std::vector<int> middles;
        int run = 0;
        for (int x = box[0]; x <= box[2] + 1 && x < shot.width; ++x) {
            if (x <= box[2] && shot.At(x, row) == kAccent) {
                ++run;
                continue;
            }
            if (run >= kButtonRun) middles.push_back(x - run / 2);
            run = 0;
        }
        if (!middles.empty()) return middles;
    }
    return {};
}

TEST(EditorBuildDialogDemo, BuildFetchesTheMissingPackageAndBuildsForLinux) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    std::string text = playertest::FileText(project);
    const std::string unset = "GameComposedFile=\"\"";
    ASSERT_NE(text.find(unset), std::string::npos);
    text.replace(text.find(unset), unset.size(), "GameComposedFile=\"out/Demo.tes\"");
    WriteText(project, text);

    ScratchDir service;
    std::filesystem::create_directories(service / "platforms");
    std::filesystem::copy_file(TES_PLAYER_PACKAGE, service / "platforms/tesplayer_linux.zip");
    WriteText(service / "json.txt", "{\"Platforms\":[{\"name\":\"Linux\",\"date\":\"2026-1-2\",\"hash\":\"" +
                                        Sha1Hex(TES_PLAYER_PACKAGE) + "\"}]}");
    LoopbackServer server(service.Path());
    ASSERT_TRUE(server.IsReady());
    const std::string settings = home / "data/Tessarline Editor/teseditor.ini";
    WriteText(settings, "[General]\nUpdateHost=" + server.Host() + "\n");

    playertest::PlayerRun run = EditorRun(home, folder, {project});
    run.timeoutMs = 150000;
    bool done = false, opened = false, listed = false, built = false;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        playertest::TWindowShot page, open, shot;
        EXPECT_TRUE(WaitForGamePage(page)) << "the Game page of the demo";
        playertest::PointInWindowTitled(kTitle, page.width / 2, page.height - 10);
        Pause(500);
        Capture(page);
        EXPECT_TRUE(ClickMenuRow(page, 1, 5, open)) << "Tools > Build game...";
        demotest::SaveShot(open, "build-menu");
        int box[4] = {0, 0, 0, 0};
        opened = CaptureUntil(
            20000, [&](const playertest::TWindowShot& s) { return DialogBox(page, s, box); }, &shot);
        demotest::SaveShot(shot, "build-dialog");
        if (!opened) return true;
        // The Linux row: its package is listed and not on disk.
        const int linux = RowInColour(shot, box, 255, 255, 102);
        listed = linux > 0;
        if (!listed) return true;
        ClickAt(shot, box[0] + 80, linux);
        Pause(500);
        int row = 0;
        const std::vector<int> buttons = ButtonMiddles(shot, box, row);
        if (buttons.size() < 2) return true;
        ClickAt(shot, buttons[0], row);
        playertest::PointInWindowTitled(kTitle, page.width / 2, page.height - 10);
        built = FileHolds(
                    folder + "/out/report.txt", [](const std::string& t) { return !t.empty(); }, 60000) &&
                FileHolds(
                    settings, [](const std::string& t) { return t.find("2026-1-2") != std::string::npos; },
                    10000);
        CaptureUntil(
            1000, [](const playertest::TWindowShot&) { return true; }, &shot);
        demotest::SaveShot(shot, "build-progress");
        return true;
    };
    playertest::RunPlayer(run);
    EXPECT_TRUE(opened) << "the build dialog";
    EXPECT_TRUE(listed) << "the Linux row: will be downloaded";
    EXPECT_TRUE(built) << "the build and the package's date";
    EXPECT_TRUE(run.stopped) << run.output;
    const std::string local = home / "data/Tessarline Editor/platform/tesplayer_linux.zip";
    EXPECT_EQ(Sha1Hex(local), Sha1Hex(TES_PLAYER_PACKAGE)) << "the package fetched whole";
    EXPECT_TRUE(std::filesystem::exists(folder + "/out/Demo_linux.zip"));
    EXPECT_NE(playertest::FileText(settings).find("LinuxVersion=2026-1-2"), std::string::npos)
        << playertest::FileText(settings);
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
    WriteText(settings, "[General]\nUpdateHost=" + server.Host() + "\n[Platform]\nLinuxVersion=2026-1-2\n");

    playertest::PlayerRun run = EditorRun(home, folder, {project});
    run.timeoutMs = 150000;
    bool done = false, listed = false, reported = false;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        playertest::TWindowShot page, open, shot, before;
        EXPECT_TRUE(WaitForGamePage(page)) << "the Game page of the demo";
        playertest::PointInWindowTitled(kTitle, page.width / 2, page.height - 10);
        Pause(500);
        Capture(page);
        EXPECT_TRUE(ClickMenuRow(page, 1, 5, open)) << "Tools > Build game...";
        int box[4] = {0, 0, 0, 0};
        if (!CaptureUntil(
                20000, [&](const playertest::TWindowShot& s) { return DialogBox(page, s, box); }, &shot))
            return true;
        const int linux = RowInColour(shot, box, 255, 255, 102);
        listed = linux > 0;
        if (!listed) return true;
        ClickAt(shot, box[0] + 80, linux);
        Pause(500);
        Capture(before);
        int row = 0;
        const std::vector<int> buttons = ButtonMiddles(before, box, row);
        if (buttons.size() < 2) return true;
        ClickAt(before, buttons[0], row);
        playertest::PointInWindowTitled(kTitle, page.width / 2, page.height - 10);
        // The message box over the build dialog, which stays.
        reported = CaptureUntil(
            20000,
            [&](const playertest::TWindowShot& s) {
                int inner[4] = {0, 0, 0, 0};
                return DialogBox(page, s, inner) && RowInColour(s, box, 255, 255, 102) > 0 &&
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

} // namespace
