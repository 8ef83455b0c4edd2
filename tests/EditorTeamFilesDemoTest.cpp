// Team files in the real editor on a copy of the demo: File >
// ExportTeamFile... writes team.ked beside the master; the team file is
// opened, its scene Saves renamed "Saves T" on the Scenes page and saved;
// the master is opened again, its Saves renamed "Saves M", and File >
// ImportTeamFile... merges the team file: the name is a conflict, Keep all
// keeps the master's name, the merged master is saved, Ctrl+Z finds nothing
// to undo, and the real player plays the master.

#include "DemoGarden.h"
#include "DemoRun.h"
#include "DesktopChooser.h"
#include "EditorDemoRun.h"
#include "data/schema/GameTables.h"
#include "game/control/tests/player/PlayerRun.h"
#include "game/control/tests/player/WindowTitles.h"
#include "platform/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace editortest;

constexpr int kButtonRun = 24;
constexpr unsigned kControlMask = 4;
// The desktop chooser's titles: the save dialog's own, the open dialog's
// from the language file.
constexpr const char* kSaveChooser = "Save File";
constexpr const char* kOpenProjectChooser = "Open project";
constexpr const char* kImportChooser = "Import team file";
// The File column's rows after its head.
constexpr size_t kLoadRow = 2;
constexpr size_t kExportRow = 7;
constexpr size_t kImportRow = 8;

// The enabled buttons of the dialog in the window's middle (clear of the
// tree's selected row) as runs of the accent blue, by row: each pixel row
// that holds runs, with their middles, left to right. A button may be drawn
// hovered with the pointer elsewhere: the pointer's move away came while
// the merge held the project, when the editor takes no input.
std::map<int, std::vector<int>> ButtonRows(const playertest::TWindowShot& shot) {
    std::map<int, std::vector<int>> rows;
    const int left = shot.width / 4, right = shot.width * 3 / 4;
    for (int y = 60; y < shot.height - 30; ++y) {
        std::vector<int> middles;
        int run = 0;
        for (int x = left; x <= right; ++x) {
            if (x < right && (shot.At(x, y) == kAccent || shot.At(x, y) == kAccentHovered)) {
                ++run;
                continue;
            }
            if (run >= kButtonRun) middles.push_back(x - run / 2);
            run = 0;
        }
        if (!middles.empty()) rows[y] = middles;
    }
    return rows;
}

// The lowest pixel row with exactly count buttons; -1 when none.
int LowestRowWith(const std::map<int, std::vector<int>>& rows, size_t count) {
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        if (it->second.size() == count) return it->first;
    return -1;
}

// The Scenes workspace's button and the scenes list's first row at the
// editor's first layout (1920 x 1080); the list's rows stand 21 px apart.
constexpr int kGameButtonX = 131, kScenesButtonX = 157, kTopButtonY = 15;
constexpr int kFirstSceneX = 30, kFirstSceneY = 95, kSceneRowStep = 21;

// Renames the scene Saves on the Scenes page by appending the suffix (F2,
// the typed text, Return), then goes back to the Game page, where a project
// opened next shows itself.
bool RenameSaves(const std::string& project, const std::string& suffix) {
    std::vector<std::string> scenes;
    const std::string text = playertest::FileText(project);
    for (size_t at = text.find("<Scene name=\""); at != std::string::npos; at = text.find("<Scene name=\"", at + 1)) {
        const size_t start = at + 13;
        scenes.push_back(text.substr(start, text.find('"', start) - start));
    }
    const auto saves = std::find(scenes.begin(), scenes.end(), "Saves");
    if (saves == scenes.end()) return false;
    playertest::TWindowShot shot;
    if (!Capture(shot)) return false;
    ClickAt(shot, kScenesButtonX, kTopButtonY);
    ClickAt(shot, kFirstSceneX, kFirstSceneY + int(saves - scenes.begin()) * kSceneRowStep);
    playertest::PressKeyInWindowTitled(kTitle, XK_F2);
    InputTaken();
    playertest::TypeTextInWindowTitled(kTitle, suffix);
    playertest::PressKeyInWindowTitled(kTitle, XK_Return);
    InputTaken();
    ClickAt(shot, kGameButtonX, kTopButtonY);
    return true;
}

bool HoldsScene(const std::string& text, const std::string& name) {
    return text.find("name=\"" + name + "\"") != std::string::npos;
}

TEST(EditorTeamFilesDemo, ATeamFilesRenameMeetsTheMastersAndKeepAllKeepsTheMasters) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    const std::string team = folder + "/team.ked";
    playertest::PlayerRun run = EditorRun(home, folder, {project});
    run.timeoutMs = 150000;
    bool done = false, exported = false, edited = false, merged = false, closed = false;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        playertest::TWindowShot page, open, shot;
        EXPECT_TRUE(WaitForGamePage(page)) << "the Game page of the demo";
        EXPECT_TRUE(ClickMenuRow(page, 0, kExportRow, open)) << "File > ExportTeamFile...";
        demotest::SaveShot(open, "team-menu");
        EXPECT_TRUE(ChooseInDesktop(kSaveChooser, team)) << "the chooser of the team file";
        exported = FileHolds(
            team, [](const std::string& t) { return HoldsScene(t, "Saves"); }, 15000);
        if (!exported) return true;

        // The menu's rows are found on its own capture: the page's is only
        // the window's size.
        EXPECT_TRUE(ClickMenuRow(page, 0, kLoadRow, open)) << "File > LoadGame...";
        EXPECT_TRUE(ChooseInDesktop(kOpenProjectChooser, team));
        EXPECT_TRUE(WaitForGamePage(page)) << "the team file open";
        EXPECT_TRUE(RenameSaves(team, " T"));
        SaveProject(page);
        edited = FileHolds(
            team, [](const std::string& t) { return HoldsScene(t, "Saves T"); }, 15000);
        if (!edited) return true;

        EXPECT_TRUE(ClickMenuRow(page, 0, kLoadRow, open));
        EXPECT_TRUE(ChooseInDesktop(kOpenProjectChooser, project));
        EXPECT_TRUE(WaitForGamePage(page)) << "the master open again";
        demotest::SaveShot(page, "team-master");
        EXPECT_TRUE(RenameSaves(project, " M"));
        EXPECT_TRUE(ClickMenuRow(page, 0, kImportRow, open)) << "File > ImportTeamFile...";
        EXPECT_TRUE(ChooseInDesktop(kImportChooser, team));
        // The lists: Cancel and Next lit in the dialog's lowest row, in the
        // same place once settled (the dialog grows to its lists
        // once they are filled).
        std::map<int, std::vector<int>> buttons;
        Settling<std::pair<int, std::vector<int>>> lowest;
        EXPECT_TRUE(CaptureUntil(
            20000,
            [&](const playertest::TWindowShot& s) {
                buttons = ButtonRows(s);
                const int row = LowestRowWith(buttons, 2);
                return row >= 0 && lowest.Settled({row, buttons.at(row)});
            },
            &shot))
            << "the lists of the import";
        demotest::SaveShot(shot, "team-lists");
        int row = LowestRowWith(buttons, 2);
        if (row < 0) return true;
        ClickAt(shot, buttons[row][1], row);
        // The conflict: the four grid buttons above Cancel and Next.
        EXPECT_TRUE(CaptureUntil(
            20000,
            [&](const playertest::TWindowShot& s) {
                buttons = ButtonRows(s);
                return LowestRowWith(buttons, 4) >= 0;
            },
            &shot))
            << "the grid of the conflict";
        demotest::SaveShot(shot, "team-conflict");
        row = LowestRowWith(buttons, 4);
        if (row < 0) return true;
        ClickAt(shot, buttons[row][2], row);
        Capture(shot);
        buttons = ButtonRows(shot);
        row = LowestRowWith(buttons, 2);
        if (row < 0) return true;
        ClickAt(shot, buttons[row][1], row);
        // Off the buttons: a button under the pointer is drawn lighter.
        playertest::PointInWindowTitled(kTitle, shot.width / 2, shot.height - 10);
        // Saved: Cancel is off, Next reads Close.
        merged = CaptureUntil(
            20000,
            [&](const playertest::TWindowShot& s) {
                buttons = ButtonRows(s);
                return LowestRowWith(buttons, 4) < 0 && LowestRowWith(buttons, 1) >= 0 &&
                       LowestRowWith(buttons, 2) < 0;
            },
            &shot);
        demotest::SaveShot(shot, "team-finished");
        if (!merged) return true;
        row = LowestRowWith(buttons, 1);
        ClickAt(shot, buttons[row][0], row);
        closed = CaptureUntil(
            10000, [&](const playertest::TWindowShot& s) { return ButtonRows(s).empty(); }, &shot);
        // Nothing before the merge can be undone into it.
        ClickAt(shot, 1000, 20);
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_z, kControlMask);
        InputTaken();
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_s, kControlMask);
        InputTaken();
        return true;
    };
    playertest::RunPlayer(run);
    EXPECT_TRUE(run.stopped) << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(exported) << "team.ked written";
    EXPECT_TRUE(edited) << "the team file saved with Saves T";
    EXPECT_TRUE(merged) << "the merge ran to its end";
    EXPECT_TRUE(closed) << "Close ended the dialog";
    const std::string text = playertest::FileText(project);
    EXPECT_TRUE(HoldsScene(text, "Saves M")) << "the master's name was kept";
    EXPECT_FALSE(HoldsScene(text, "Saves T"));
    TTessarlineGame master, member;
    ASSERT_TRUE(
        LoadProject(&master, wxString::FromStdString(project), wxString(), 0, 2, nullptr, nullptr, nullptr));
    EXPECT_EQ(master.GetProjectType(), 0);
    EXPECT_EQ(master.GetRevision(), 1);
    ASSERT_TRUE(
        LoadProject(&member, wxString::FromStdString(team), wxString(), 0, 2, nullptr, nullptr, nullptr));
    EXPECT_EQ(member.GetProjectType(), 1);
    const std::string log = PlayerLogUntil(TES_REAL_PLAYER, folder, demotest::garden::kRobinStands);
    EXPECT_NE(log.find(demotest::garden::kRobinStands), std::string::npos) << log;
}

} // namespace
