// Object archives from the right-press menu of the object lists in the real
// editor on a copy of the demo, named in the desktop's chooser: "Export" of
// the Texts page's selected text writes an archive that holds its template
// and nothing else; on the Game page's languages "Export" and "Import" paste
// the language back, one Ctrl+Z removes it and Ctrl+S writes the bytes of
// the first save.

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

// Where the page's controls stand in the editor's 1920 × 1080 window (the list
// below its filter flag, whose count takes a second line).
constexpr int kTextsButton[2] = {357, 14};
constexpr int kWindRow[2] = {120, 277};

// The menu opens at the pointer: the object's name, then its entries one
// row apart.
constexpr int kMenuRowHeight = 25;
constexpr int kExportEntry = 4;
constexpr int kImportEntry = 5;
// The Game page's list of the game's languages: its one row, English.
constexpr int kEnglishRow[2] = {30, 568};

void RightPress(const playertest::TWindowShot& page, const int (&at)[2]) {
    playertest::RightClickInWindowTitled(kTitle, at[0] / double(page.width), at[1] / double(page.height));
    InputTaken();
}

// The entry of the menu opened at the row (each opens the desktop's chooser).
void ChooseEntry(const playertest::TWindowShot& page, const int (&row)[2], int entry) {
    ClickOpeningChooser(page, row[0] + 30, row[1] + 11 + kMenuRowHeight * entry);
}

void CtrlKey(const playertest::TWindowShot& shot, unsigned long key) {
    ClickAt(shot, 1000, 20);
    playertest::PressKeyWithModifiersInWindowTitled(kTitle, key, 4);
}

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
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
        InputTaken();
        // The entries act on the selection: the row is chosen first.
        ClickAt(page, kWindRow[0], kWindRow[1]);
        InputTaken();
        RightPress(page, kWindRow);
        if (Capture(shot)) demotest::SaveShot(shot, "archive-menu");
        ChooseEntry(page, kWindRow, kExportEntry);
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

// The round trip on a list whose objects the game owns, its languages: the
// row exported, the archive imported back as a second language, one Ctrl+Z
// removes it and Ctrl+S writes the bytes of the first save.
TEST(EditorObjectArchiveDemo, AnImportedArchiveIsPastedAndOneUndoGivesTheSavedBytes) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    const std::string archive = folder + "/english.kzp";
    playertest::PlayerRun run = EditorRun(home, folder, {project});
    run.timeoutMs = 120000;
    bool done = false, exported = false, imported = false;
    std::string baseline, afterImport, afterUndo;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        playertest::TWindowShot page, shot;
        EXPECT_TRUE(WaitForGamePage(page)) << "the Game page of the demo";
        baseline = SaveBaseline(project);
        ClickAt(page, kEnglishRow[0], kEnglishRow[1]);
        InputTaken();
        RightPress(page, kEnglishRow);
        if (Capture(shot)) demotest::SaveShot(shot, "archive-language-menu");
        ChooseEntry(page, kEnglishRow, kExportEntry);
        exported = TypeInDesktopChooser("Save File", "english.kzp") &&
                   FileHolds(archive, [](const std::string& t) { return !t.empty(); }, 10000);
        if (!exported) return true;
        InputTaken();
        RightPress(page, kEnglishRow);
        ChooseEntry(page, kEnglishRow, kImportEntry);
        // The open chooser starts on its recent files: the whole path.
        imported = TypeInDesktopChooser("Open object archive", archive);
        if (!imported) return true;
        if (CaptureSteady(shot)) demotest::SaveShot(shot, "archive-imported");
        CtrlKey(page, XK_s);
        afterImport = FileWhen(project, 15000, [&](const std::string& t) { return t != baseline; });
        CtrlKey(page, XK_z);
        InputTaken();
        CtrlKey(page, XK_s);
        FileHolds(project, [&](const std::string& t) { return t == baseline; }, 15000);
        afterUndo = playertest::FileText(project);
        return true;
    };
    playertest::RunPlayer(run);
    EXPECT_TRUE(run.stopped) << run.output;
    ASSERT_TRUE(exported) << "the archive written through the desktop's chooser";
    ASSERT_TRUE(imported) << "the archive chosen for the import";
    EXPECT_EQ(Count(afterImport, "<Language name="), Count(baseline, "<Language name=") + 1)
        << "the language pasted back\n" << playertest::FileText(home / "data/Tessarline Editor/teseditor.log");
    EXPECT_TRUE(afterUndo == baseline) << "one Ctrl+Z, then the bytes of the first save";
}

} // namespace
