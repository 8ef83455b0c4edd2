// The blocks panel in the part editor of the real editor on a copy of the
// demo: the start action's Orlin part shows its statements in the panel's
// code view, a word typed there is saved and printed by the real player,
// and undo gives the first save's bytes back.

#include "DemoRun.h"
#include "EditorDemoRun.h"
#include "game/control/tests/player/PlayerRun.h"
#include "game/control/tests/player/WindowTitles.h"
#include "platform/tests/ScratchDir.h"

#include <X11/keysym.h>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace editortest;

// The page's right column: the action editor over the part editor.
constexpr int kColumnWidth = 450;
constexpr int kPartsTop = 45, kPartsBottom = 335;
constexpr int kPartEditorTop = 345;
// The code view inside the part editor: right of the labels, under the
// command, file and tab rows.
constexpr int kCodeLeft = 130, kCodeTop = 75;
// The Orlin part is the start action's 21st.
constexpr int kOrlinPartIndex = 20;
// "Debug.Print(\"Demo Orlin: the garden waits" leads the statements.
constexpr int kWordsEnd = 41;
constexpr const char* kStill = " still";
constexpr const char* kEdited = "the garden waits still";
constexpr const char* kOrlinLine = "Demo Orlin: the garden waits still";

void Keys(std::initializer_list<unsigned> keys) {
    for (unsigned key : keys) playertest::PressKeyInWindowTitled(kTitle, key);
}

void KeyTimes(unsigned key, int times) {
    for (int i = 0; i < times; ++i) playertest::PressKeyInWindowTitled(kTitle, key);
}

std::string RunThePlayer(const std::string& folder, const std::string& wanted) {
    ScratchDir playerHome;
    const std::string log = playerHome / "Tessarline/Tessarline Demo/messages.log";
    const pid_t child = StartPlayerIn(TES_REAL_PLAYER, folder, playerHome.Path(), {"-ll", "Info"});
    FileHolds(log, [&](const std::string& text) { return text.find(wanted) != std::string::npos; }, 30000);
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    return playertest::FileText(log);
}

TEST(EditorBlockPanelDemo, TheStartActionsOrlinPartIsEditedInTheBlocksPanelAndPlayed) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    playertest::PlayerRun run = TreePageRun(home, folder, {project});
    run.timeoutMs = 150000;
    bool done = false, page = false, panel = false;
    std::string baseline, edited, back, played;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        page = ShowTreePage();
        if (!page) return true;
        baseline = SaveBaseline(project);
        playertest::TWindowShot shot;
        Capture(shot);
        demotest::SaveShot(shot, "blockpanel-page");
        const int left = shot.width - kColumnWidth;
        const std::vector<std::pair<int, int>> parts = TextRows(shot, left + 10, shot.width - 10, kPartsTop, kPartsBottom);
        // The caption, the tools, then the parts.
        if (parts.size() < 3) return true;
        // The first part, then down to the Orlin part.
        ClickAt(shot, left + 40, (parts[2].first + parts[2].second) / 2);
        KeyTimes(XK_Down, kOrlinPartIndex);
        const std::vector<uint8_t> before = Area(shot, left, kPartEditorTop, shot.width, shot.height);
        panel = CaptureUntil(
            10000,
            [&](const playertest::TWindowShot& s) {
                return Area(s, left, kPartEditorTop, s.width, s.height) != before &&
                       TextRows(s, left + 10, s.width - 10, kPartEditorTop, s.height).size() > 6;
            },
            &shot);
        demotest::SaveShot(shot, "blockpanel-part");
        if (!panel) return true;
        // The code view's first row, the first of the statements' rows
        // right of the part editor's labels.
        const std::vector<std::pair<int, int>> code =
            TextRows(shot, left + kCodeLeft, shot.width - 10, kPartEditorTop + kCodeTop, shot.height);
        if (code.empty()) return true;
        ClickAt(shot, left + kCodeLeft, (code[0].first + code[0].second) / 2);
        Keys({XK_Home});
        KeyTimes(XK_Right, kWordsEnd);
        playertest::TypeTextInWindowTitled(kTitle, kStill);
        // The names offered while typing close; the text stays.
        Keys({XK_Escape});
        InputTaken();
        Capture(shot);
        demotest::SaveShot(shot, "blockpanel-edited");
        SaveProject(shot);
        edited = FileWhen(project, 10000, [](const std::string& text) { return text.find(kEdited) != std::string::npos; });
        if (edited.find(kEdited) != std::string::npos) played = RunThePlayer(folder, kOrlinLine);
        // Undo step by step until the saved file is the first save again.
        back = UndoUntilSaved(shot, project, baseline, 4, 40);
        return true;
    };
    playertest::RunPlayer(run);
    if (const char* dir = std::getenv("TES_SHOT_DIR")) {
        std::ofstream(std::string(dir) + "/blockpanel-baseline.ked") << baseline;
        std::ofstream(std::string(dir) + "/blockpanel-back.ked") << back;
    }
    ASSERT_TRUE(page) << "the tree page";
    ASSERT_TRUE(panel) << "the part editor shows the blocks panel with the part's statements";
    EXPECT_NE(edited.find(kEdited), std::string::npos) << "Ctrl+S wrote the edited statement";
    EXPECT_NE(played.find(kOrlinLine), std::string::npos) << "the player runs the edited code\n" << played;
    EXPECT_TRUE(back == baseline) << "undo gives the first save's bytes";
}

} // namespace
