// The demo's plug-in in the real editor on a copy of the demo: the Greeter
// loads when the project opens (no failure box, its editor.lua runs), stays
// switched on through Ctrl+S, and the real player then runs its part Greet
// from the saved project.

#include "DemoRun.h"
#include "EditorDemoRun.h"
#include "game/control/tests/player/PlayerRun.h"
#include "game/control/tests/player/WindowTitles.h"
#include "platform/tests/ScratchDir.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace editortest;

constexpr const char* kFailed = "One or more plugins have failed to load.";
constexpr const char* kGreeted = "Demo plug-in: Greet ran for Robin";

using Box = std::pair<std::pair<int, int>, std::pair<int, int>>; // (left, top), (right, bottom)

// The editor's program beside a copy of its data: what the administration
// writes lands in the copy, not in the data the build links to. The
// program is linked, not copied, where the file system allows it.
std::string EditorWithDataCopy(const ScratchDir& home) {
    namespace fs = std::filesystem;
    const fs::path runtime = fs::path(TES_PLAYER).parent_path();
    const fs::path copy = home / "editor";
    fs::create_directories(copy);
    std::error_code linked;
    fs::create_hard_link(TES_PLAYER, copy / "tesedit", linked);
    if (linked) fs::copy_file(TES_PLAYER, copy / "tesedit");
    fs::create_directory_symlink(fs::canonical(runtime / "skins"), copy / "skins");
    fs::create_directory_symlink(fs::canonical(runtime / "lua"), copy / "lua");
    fs::copy(fs::canonical(runtime / "xml"), copy / "xml", fs::copy_options::recursive);
    return (copy / "tesedit").string();
}

// Where two captures differ within the region (the whole window when
// none): the box of a dialog that opened over the page.
Box ChangedBox(const playertest::TWindowShot& before, const playertest::TWindowShot& after, Box region = {}) {
    if (region.second.first == 0) region = {{0, 0}, {after.width - 1, after.height - 1}};
    int left = after.width, top = after.height, right = -1, bottom = -1;
    for (int y = region.first.second; y <= region.second.second; ++y)
        for (int x = region.first.first; x <= region.second.first; ++x) {
            if (before.At(x, y) == after.At(x, y)) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    return {{left, top}, {right, bottom}};
}

bool Opened(const Box& box, int width, int height) {
    return box.second.first - box.first.first > width && box.second.second - box.first.second > height;
}

// The skin's blue of a button.
bool IsButton(uint32_t pixel) { return demotest::Near(pixel, 0x3D, 0x7E, 0xEA, 16); }

// The middles of the buttons on the lowest button row in the box, left to
// right: their rounded corners part them on the row's bottom edge.
std::vector<std::pair<int, int>> LowestButtons(const playertest::TWindowShot& shot, const Box& box) {
    const auto [left, top] = box.first;
    const auto [right, bottom] = box.second;
    for (int y = bottom; y > top; --y) {
        std::vector<std::pair<int, int>> runs;
        for (int x = left; x <= right; ++x) {
            if (!IsButton(shot.At(x, y))) continue;
            if (runs.empty() || x - runs.back().second > 1)
                runs.push_back({x, x});
            else
                runs.back().second = x;
        }
        std::erase_if(runs, [](const std::pair<int, int>& run) { return run.second - run.first < 8; });
        if (runs.empty()) continue;
        std::vector<std::pair<int, int>> middles;
        for (const auto& [from, to] : runs) middles.push_back({(from + to) / 2, y - 10});
        return middles;
    }
    return {};
}

// Clicks a message box's button (0 the first) once the box shows over the
// shot, in the middle of the window, away from the buttons a pointer may
// have lit; false when no box came.
bool AnswerBox(const playertest::TWindowShot& under, size_t button, const std::string& name) {
    playertest::TWindowShot shot;
    Box box;
    const Box middle = {{under.width / 2 - 320, under.height / 2 - 200}, {under.width / 2 + 320, under.height / 2 + 200}};
    const bool shown = CaptureUntil(
        10000, [&](const playertest::TWindowShot& s) { return Opened(box = ChangedBox(under, s, middle), 250, 50); },
        &shot);
    demotest::SaveShot(shot, name);
    const std::vector<std::pair<int, int>> buttons = LowestButtons(shot, box);
    if (!shown || buttons.size() <= button) return false;
    ClickAt(shot, buttons[button].first, buttons[button].second);
    Pause(500);
    return true;
}

// The real player on the saved project until its start action ran Greet.
std::string RunGreet(const std::string& folder) {
    ScratchDir playerHome;
    const std::string log = playerHome / "Tessarline/Tessarline Demo/messages.log";
    const pid_t child = StartPlayerIn(TES_REAL_PLAYER, folder, playerHome.Path());
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < until && playertest::FileText(log).find(kGreeted) == std::string::npos)
        Pause(200);
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    return playertest::FileText(log);
}

// Opens the administration from the Tools column (with General/Debug on,
// its row stands before the command console's, the last); the box of its
// dialog, or none.
bool OpenAdministration(const playertest::TWindowShot& page, Box& box, playertest::TWindowShot& shot) {
    playertest::ClickInWindowTitled(kTitle, 12.5 / page.width, 20.5 / page.height);
    playertest::TWindowShot open;
    if (!CaptureUntil(
            5000, [](const playertest::TWindowShot& s) { return s.At(3, 60) == kOverlay && MenuRows(s, 1).size() > 2; },
            &open))
        return false;
    demotest::SaveShot(open, "admin-menu");
    const std::vector<std::pair<int, int>> rows = MenuRows(open, 1);
    const std::pair<int, int> row = rows[rows.size() - 2];
    ClickAt(open, MenuColumnStarts(open)[1] + 20, (row.first + row.second) / 2);
    Pause(700);
    const bool shown = CaptureUntil(
        15000, [&](const playertest::TWindowShot& s) { return Opened(box = ChangedBox(page, s), 1000, 600); }, &shot);
    demotest::SaveShot(shot, "admin-open");
    return shown;
}

// The administration on the data copy: Apply writes the editor's own
// definitions without the part the Greeter declared, then Cancel, yes,
// closes the dialog.
void Administer(playertest::TWindowShot& page, const std::string& data) {
    playertest::PointInWindowTitled(kTitle, page.width / 2, page.height - 10);
    Pause(500);
    Capture(page);
    const std::string parts = data + "/actionParts.xml";
    const auto written = std::filesystem::last_write_time(parts);
    Box box;
    playertest::TWindowShot dialog;
    const bool opened = OpenAdministration(page, box, dialog);
    EXPECT_TRUE(opened) << "the administration over the page";
    const std::vector<std::pair<int, int>> buttons = LowestButtons(dialog, box);
    ASSERT_EQ(buttons.size(), 3u) << "OK, Cancel and Apply";
    ClickAt(dialog, buttons[2].first, buttons[2].second);
    EXPECT_TRUE(AnswerBox(dialog, 0, "admin-saved")) << "the saved notice";
    const std::string applied = FileWhen(parts, 10000, [&](const std::string&) {
        return std::filesystem::last_write_time(parts) != written;
    });
    EXPECT_NE(std::filesystem::last_write_time(parts), written) << "Apply wrote the definitions";
    EXPECT_NE(applied.find("APCharacterGotoXy"), std::string::npos) << "the editor's own parts";
    EXPECT_EQ(applied.find("Greet"), std::string::npos) << "no part a plug-in declared";
    Capture(dialog);
    ClickAt(dialog, buttons[1].first, buttons[1].second);
    EXPECT_TRUE(AnswerBox(dialog, 0, "admin-cancel")) << "\"Really cancel?\", yes";
    playertest::TWindowShot closed;
    EXPECT_TRUE(CaptureUntil(
        10000, [&](const playertest::TWindowShot& s) { return !Opened(ChangedBox(page, s), 1000, 600); }, &closed))
        << "the dialog closed";
    demotest::SaveShot(closed, "admin-closed");
    Capture(page);
}

TEST(EditorPluginsDemo, TheGreeterLoadsWithTheProjectAndThePlayerRunsItsPartFromTheSave) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    const std::string demo = playertest::FileText(project);
    playertest::PlayerRun run = EditorRun(home, folder, {project});
    run.program = EditorWithDataCopy(home);
    const std::string data = home / "editor/xml";
    std::filesystem::create_directories(run.dataHome + "/Tessarline Editor");
    {
        std::FILE* ini = std::fopen((run.dataHome + "/Tessarline Editor/teseditor.ini").c_str(), "w");
        ASSERT_NE(ini, nullptr);
        std::fputs("[General]\nDebug=1\n", ini);
        std::fclose(ini);
    }
    run.timeoutMs = 180000;
    const std::string editorLog = home / "data/Tessarline Editor/teseditor.log";
    bool done = false, shown = false;
    std::string saved, played;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        playertest::TWindowShot shot;
        shown = WaitForGamePage(shot);
        demotest::SaveShot(shot, "plugins-opened");
        if (!shown) return true;
        Administer(shot, data);
        SaveProject(shot);
        saved = FileWhen(project, 15000, [&](const std::string& text) { return text != demo; });
        if (saved != demo) played = RunGreet(folder);
        return true;
    };
    playertest::RunPlayer(run);
    const std::string log = playertest::FileText(editorLog);
    EXPECT_TRUE(shown) << "the Game page under the top bar";
    EXPECT_EQ(log.find(kFailed), std::string::npos) << log;
    EXPECT_EQ(log.find("Failed to load and run file"), std::string::npos) << log;
    EXPECT_TRUE(saved != demo) << "Ctrl+S wrote the project";
    EXPECT_NE(saved.find("PluginActive=\"T\" PluginDirectory=\"Greeter\""), std::string::npos)
        << "the Greeter stays switched on";
    EXPECT_NE(played.find(kGreeted), std::string::npos) << played;
}

} // namespace
