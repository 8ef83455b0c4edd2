// The integrity check in the real editor on a copy of the demo whose
// snoop picture is gone: Extras > IntegrityCheck... lists the missing file,
// Clear Missing Files empties its references, Delete Orphaned Objects keeps
// every picture and text the game uses, OK and Ctrl+S save the project
// without the missing file, and the real player still draws the garden.

#include "DemoGarden.h"
#include "DemoRun.h"
#include "EditorDemoRun.h"
#include "game/control/tests/player/PlayerRun.h"
#include "game/control/tests/player/WindowTitles.h"
#include "platform/QuitSignal.h"
#include "platform/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace editortest;

constexpr int kButtonRun = 24;

// The enabled buttons of the box's lowest button row, as runs of the accent
// blue: their middles, left to right, and their widths.
std::vector<std::pair<int, int>> ButtonRuns(const playertest::TWindowShot& shot, const int box[4], int& row) {
    for (row = std::min(box[3], shot.height - 1); row >= box[1]; --row) {
        std::vector<std::pair<int, int>> runs;
        int run = 0;
        for (int x = box[0]; x <= box[2] + 1 && x < shot.width; ++x) {
            if (x <= box[2] && shot.At(x, row) == kAccent) {
                ++run;
                continue;
            }
            if (run >= kButtonRun) runs.push_back({x - run / 2, run});
            run = 0;
        }
        if (!runs.empty()) return runs;
    }
    return {};
}

bool NamesSnoop(const std::string& text) {
    return text.find("pictures/snoop.png") != std::string::npos;
}

TEST(EditorIntegrityDemo, AMissingPictureIsListedClearedAndSavedWithoutIt) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    std::filesystem::remove(folder + "/pictures/snoop.png");
    ASSERT_TRUE(NamesSnoop(playertest::FileText(project)));
    playertest::PlayerRun run = EditorRun(home, folder, {project});
    run.timeoutMs = 150000;
    bool done = false, listed = false, cleared = false, deleted = false;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        playertest::TWindowShot page, open, shot;
        EXPECT_TRUE(WaitForGamePage(page)) << "the Game page of the demo";
        playertest::PointInWindowTitled(kTitle, page.width / 2, page.height - 10);
        InputTaken();
        Capture(page);
        int box[4] = {0, 0, 0, 0};
        EXPECT_TRUE(ClickMenuRow(page, 2, 4, open)) << "Extras > IntegrityCheck...";
        playertest::PointInWindowTitled(kTitle, page.width / 2, page.height - 10);
        // Finished: OK, Clear Missing Files and Delete Orphaned Objects lit,
        // and the box where it stays: on a starved machine the finished box
        // may be drawn once before its last layout moves it.
        int row = 0;
        Settling<std::vector<int>> where;
        listed = CaptureUntil(
            30000,
            [&](const playertest::TWindowShot& s) {
                return DialogBox(page, s, box, 300, 200) && ButtonRuns(s, box, row).size() >= 3 &&
                       where.Settled({box[0], box[1], box[2], box[3], row});
            },
            &shot);
        demotest::SaveShot(shot, "integrity-first-run");
        if (!listed) return true;
        std::vector<std::pair<int, int>> buttons = ButtonRuns(shot, box, row);
        // Clear Missing Files is the wider of the two repair buttons on the right.
        const auto widest = std::max_element(buttons.begin() + 1, buttons.end(),
                                             [](const auto& a, const auto& b) { return a.second < b.second; });
        const auto clear = widest == buttons.begin() + 1 ? buttons.begin() + 2 : buttons.begin() + 1;
        ClickAt(shot, clear->first, row);
        // Off the buttons: a button under the pointer is drawn lighter.
        playertest::PointInWindowTitled(kTitle, page.width / 2, page.height - 10);
        cleared = CaptureUntil(
            30000, [&](const playertest::TWindowShot& s) { return ButtonRuns(s, box, row).size() >= 3; }, &shot);
        demotest::SaveShot(shot, "integrity-cleared");
        ClickAt(shot, widest->first, row);
        playertest::PointInWindowTitled(kTitle, page.width / 2, page.height - 10);
        deleted = CaptureUntil(
            30000, [&](const playertest::TWindowShot& s) { return ButtonRuns(s, box, row).size() >= 3; },
            &shot);
        demotest::SaveShot(shot, "integrity-deleted");
        buttons = ButtonRuns(shot, box, row);
        if (!buttons.empty()) ClickAt(shot, buttons.front().first, row);
        SaveProject(page);
        return true;
    };
    playertest::RunPlayer(run);
    EXPECT_TRUE(run.stopped) << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(listed) << "the check's first run finished";
    EXPECT_TRUE(cleared) << "the repair run finished";
    EXPECT_TRUE(deleted) << "the run that deletes orphans finished";
    EXPECT_TRUE(FileHolds(project, [](const std::string& t) { return !t.empty() && !NamesSnoop(t); }, 15000))
        << "the saved project no longer names the missing picture";
    // What the garden shows and what its scripts read by name stays.
    const std::string saved = playertest::FileText(project);
    for (const char* kept :
         {"pictures/tree.png", "pictures/net.png", "pictures/bee.png", "name=\"Help\"", "name=\"HelpEnd\""})
        EXPECT_NE(saved.find(kept), std::string::npos) << kept;
    // The player on what was saved: the garden comes up and Robin stands.
    ScratchDir playerHome;
    const std::string log = playerHome / "Tessarline/Tessarline Demo/messages.log";
    const pid_t child = StartPlayerIn(TES_REAL_PLAYER, folder, playerHome.Path(), {"-ll", "Info"});
    EXPECT_TRUE(playertest::WaitForWindowTitled(demotest::kTitle, 30000));
    EXPECT_TRUE(FileHolds(log, [](const std::string& t) { return t.find(demotest::garden::kRobinStands) != std::string::npos; },
                          60000))
        << playertest::FileText(log);
    playertest::TWindowShot garden;
    if (playertest::CaptureWindowTitled(demotest::kTitle, garden)) demotest::SaveShot(garden, "integrity-player");
    StopRealPlayer(child);
}

// The demo with 100,000 more texts that hang in no parent: every one is a
// finding of the check.
std::string WriteLargeProject(const std::string& folder) {
    std::string text = playertest::FileText(folder + "/game.ked");
    const size_t header = text.find("<Texts newId=\"");
    const size_t close = text.find("\t</Texts>");
    if (header == std::string::npos || close == std::string::npos) return std::string();
    std::string texts;
    for (int n = 1000; n < 101000; ++n)
        texts += "\t\t<Text name=\"\" id=\"" + std::to_string(n) + "\" order=\"" + std::to_string(n) +
                 "\" lastModified=\"-1\">\n\t\t</Text>\n";
    text.insert(close, texts);
    const size_t id = header + std::string("<Texts newId=\"").size();
    text.replace(id, text.find('"', id) - id, "102000");
    const std::string path = folder + "/large.ked";
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// SIGTERM while the check of the large project runs: the editor stops its
// worker, waits for it and ends with 0 (or, past its two seconds, its
// watchdog ends it), the sanitizers silent.
TEST(EditorIntegrityDemo, AQuitDuringALargeCheckWaitsForItsWorker) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string project = WriteLargeProject(folder);
    ASSERT_FALSE(project.empty());
    playertest::PlayerRun run = EditorRun(home, folder, {project});
    run.timeoutMs = 180000;
    run.stopDelayMs = 0;
    bool done = false, clicked = false;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        playertest::TWindowShot page, open;
        EXPECT_TRUE(CaptureUntil(120000, [](const playertest::TWindowShot& s) {
            return TextBands(s).size() > 10 && s.At(1000, 20) == kOverlay;
        }, &page)) << "the Game page of the large project";
        playertest::ClickInWindowTitled(kTitle, 12.5 / page.width, 20.5 / page.height);
        clicked = CaptureUntil(
            5000,
            [](const playertest::TWindowShot& s) { return s.At(3, 60) == kOverlay && MenuRows(s, 2).size() > 4; },
            &open);
        if (!clicked) return true;
        const std::vector<std::pair<int, int>> rows = MenuRows(open, 2);
        const int x = MenuColumnStarts(open)[2] + 20;
        const int y = (rows[4].first + rows[4].second) / 2;
        // Extras > IntegrityCheck..., and the SIGTERM right behind it.
        playertest::ClickInWindowTitled(kTitle, (x + 0.5) / open.width, (y + 0.5) / open.height);
        // Drawn, not taken: the check holds the project until it is done.
        playertest::InputDrawn(kTitle);
        return true;
    };
    playertest::RunPlayer(run);
    EXPECT_TRUE(clicked);
    EXPECT_TRUE(run.stopped) << run.output;
    // A quit ends the editor within two seconds: on a busy machine a check
    // still winding down then is ended by the quit's watchdog, which says so.
    const bool byWatchdog = run.status == -1 &&
                            run.output.find(kQuitWatchdogLine) != std::string::npos;
    if (!byWatchdog) EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("Sanitizer"), std::string::npos) << run.output;
}

} // namespace
