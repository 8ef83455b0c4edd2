// Object archives from the right-press menu of the Texts page's list in the
// real editor on a copy of the demo: "Export" writes the selected text to an
// archive named in the desktop's chooser, which holds its template and
// nothing else.

#include "DemoRun.h"
#include "DesktopChooser.h"
#include "EditorDemoRun.h"
#include "game/control/tests/player/WindowTitles.h"
#include "platform/tests/ToolRun.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using namespace editortest;

// Where the page's controls stand in the editor's 1920 × 1080 window.
constexpr int kTextsButton[2] = {357, 14};
constexpr int kWindRow[2] = {120, 262};

// The menu opens at the pointer: the object's name, then its entries one
// row apart.
constexpr int kMenuRowHeight = 25;
constexpr int kExportEntry = 4;

void RightPress(const playertest::TWindowShot& page, const int (&at)[2]) {
    playertest::RightClickInWindowTitled(kTitle, at[0] / double(page.width), at[1] / double(page.height));
    Pause(800);
}

void ChooseEntry(const playertest::TWindowShot& page, int entry) {
    ClickAt(page, kWindRow[0] + 30, kWindRow[1] + 11 + kMenuRowHeight * entry);
}

TEST(EditorObjectArchiveDemo, TheMenusExportWritesTheSelectedTextsTemplate) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    const std::string archive = folder + "/wind.kzp";
    playertest::PlayerRun run = EditorRun(home, folder, {project});
    run.timeoutMs = 120000;
    bool done = false, exported = false;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        playertest::TWindowShot page, shot;
        EXPECT_TRUE(WaitForGamePage(page)) << "the Game page of the demo";
        ClickAt(page, kTextsButton[0], kTextsButton[1]);
        Pause(2500);
        // The entries act on the selection: the row is chosen first.
        ClickAt(page, kWindRow[0], kWindRow[1]);
        Pause(800);
        RightPress(page, kWindRow);
        if (Capture(shot)) demotest::SaveShot(shot, "archive-menu");
        ChooseEntry(page, kExportEntry);
        exported = TypeInDesktopChooser("Save File", "wind.kzp") &&
                   FileHolds(
                       archive, [](const std::string& t) { return !t.empty(); }, 10000);
        return true;
    };
    playertest::RunPlayer(run);
    EXPECT_TRUE(run.stopped) << run.output;
    ASSERT_TRUE(exported) << "the archive written through the desktop's chooser";
    std::string output;
    EXPECT_TRUE(RunTool({"python3", "-c",
                         "import sys, zipfile\n"
                         "names = zipfile.ZipFile(sys.argv[1]).namelist()\n"
                         "assert names == ['tmpl.xml'], names\n"
                         "assert b'Wherever the wind' in zipfile.ZipFile(sys.argv[1]).read('tmpl.xml')\n",
                         archive},
                        &output))
        << output;
}

} // namespace
