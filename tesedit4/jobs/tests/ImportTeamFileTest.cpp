// The team-file import dialog over a master and a team file saved in a
// scratch folder, with the test's loop as the UI thread: the lists, the
// conflict grid and its buttons, the refusals, the cancel and the save at
// the end; and the value texts of the grid.

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/FieldValue.h"
#include "data/store/TTable.h"
#include "data/store/TTessarlineObject.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/LinkNotifications.h"
#include "files/ProjectFiles.h"
#include "jobs/DlgImportTeamFile.h"
#include "jobs/TeamFileListing.h"
#include "platform/tests/ScratchDir.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Container.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/PostedEvents.h"
#include "ui/toolkit/ProgressDialog.h"
#include "window/Grid.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

TUtf8String U(const char* text) {
    return TUtf8String::FromCStr(text);
}

// Makes a named object held by parent through the given field. The name set here is what Named
// looks up later and what the dialog's lists show, so the names within one table must differ.
TTesObjRef Make(TTessarline& root, int32_t table, const char* name, const TTesObjRef& parent, int32_t field) {
    TTesObjRef object = root.CreateObject(table, parent, field, false);
    object.SetName(U(name));
    return object;
}

// Looks an object up by its present name in one table. The reference stays empty when nothing
// matches, which is what Has relies on. After a rename the old name finds nothing: the lamp is
// "oil lamp" in the team file once TypicalTeamWork has run.
TTesObjRef Named(const TTessarline& root, int32_t table, const char* name) {
    TTesObjRef out;
    root.FindObjectByName(out, table, wxString::FromCStr(name));
    return out;
}

// Turns an object and marks it as changed with Touch. Setting the value without the Touch would
// leave out the mark that the changed list and the conflict search of the import go by.
void Turn(TTesObjRef object, int32_t direction) {
    object.SetInt(xn::ObjectDirection, direction, kSetAlways);
    object.Touch();
}

void Rename(TTesObjRef object, const char* name) {
    object.SetName(U(name));
    object.Touch();
}

// Loads a project file into root and replaces what it held, as the second load into master in
// SetUp shows. False means that the file did not load, so callers assert on it before they look
// for objects.
bool Load(TTessarline& root, const std::string& path) {
    return LoadProject(&root, wxString::FromStdString(path), wxString(), 0, 2, nullptr, nullptr, nullptr);
}

// Walks the component tree depth first, so a label's text comes before the texts of what lies
// inside it. The two casts are tested one after the other, not as alternatives: a component that
// is both a label and a container gives its own text and its children's.
void CollectTexts(Component& c, std::vector<std::string>& texts) {
    if (auto* label = dynamic_cast<Label*>(&c)) texts.push_back(label->GetText());
    if (auto* container = dynamic_cast<Container*>(&c))
        for (Component* child : container->GetChildren())
            CollectTexts(*child, texts);
}

// A master with two scenes, handed out as a team file: "game.ked" and
// "team.ked" in a scratch folder that is not the working directory.
class TeamImport : public ::testing::Test {
protected:
    // Declared first and therefore destroyed last, so the folder outlives the project and the
    // dialog's base.
    ScratchDir home;
    TTessarlineGame master;
    BaseContainer base;
    // Points to the dialog opened last. It is created with new and not deleted by the fixture; it
    // leaves the base by closing or through RemoveOverlay.
    DlgImportTeamFile* dialog = nullptr;
    // Gets one entry when a dialog ends: 1 for a finished import, 0 for a cancel, a refusal or a
    // failed save. Settle and TearDown take an empty list to mean that the dialog is still open.
    std::vector<char> results;
    // Taken when the fixture is constructed, before SetUp touches a file, and compared at the very
    // end of TearDown.
    fs::path cwd = fs::current_path();

    // Runs once before the first test of the suite, because SetUp already saves and loads project
    // files.
    static void SetUpTestSuite() { InstallProjectFormatHooks(); }

    // Builds the master, saves it and derives the team file from it. The order matters: the main
    // mark and the new revision have to be in the file before the copy is taken, or the two files
    // would not belong together.
    void SetUp() override {
        TTesObjRef game = master.GetGameObject();
        TTesObjRef hall = Make(master, eScenes, "hall", game, xn::GameSceneLinks);
        TTesObjRef yard = Make(master, eScenes, "yard", game, xn::GameSceneLinks);
        Make(master, eObjects, "door", hall, xn::SceneObjects);
        Make(master, eObjects, "lamp", hall, xn::SceneObjects);
        Make(master, eObjects, "rug", hall, xn::SceneObjects);
        Make(master, eObjects, "statue", yard, xn::SceneObjects);
        ASSERT_TRUE(master.MarkTeamMain());
        master.NextRevision();
        ASSERT_TRUE(SaveProject(&master, Master(), nullptr));
        // The team project is loaded from the saved master and not built a second time, so both
        // sides start with the same objects and differ by the member mark alone.
        TTessarlineGame team;
        ASSERT_TRUE(Load(team, Master().ToUtf8()));
        team.MarkTeamMember();
        ASSERT_TRUE(SaveProject(&team, Team(), nullptr));
        // Reads the master back, so a test starts with it as it lies on disk and not as it was put
        // together above.
        ASSERT_TRUE(Load(master, Master().ToUtf8()));
        SetTessarline(&master);
        base.SetSize(1280, 720);
    }
    // Clears up in a fixed order: first the dialog, then the events still queued, then the
    // editor's pointer to the master. The fixture's members are destroyed after this, so the late
    // events still find a living project.
    void TearDown() override {
        // A dialog with a result has closed by itself and must not be taken off the base again;
        // one without a result is still an overlay.
        if (dialog != nullptr && results.empty()) base.RemoveOverlay(dialog);
        DispatchPostedEvents();
        DispatchLinkEvents();
        SetTessarline(nullptr);
        EXPECT_FALSE(IsDataRootBusy());
        EXPECT_EQ(fs::current_path(), cwd) << "the import leaves the working directory where it was";
    }

    wxString Master() const { return wxString::FromStdString(home.Path() + "/game.ked"); }
    wxString Team() const { return wxString::FromStdString(home.Path() + "/team.ked"); }

    // The member's work, saved in the team file.
    void EditTeam(const std::function<void(TTessarlineGame&)>& edit) {
        // Works on a project of its own that ends with this function, so the edits reach the
        // dialog through the file alone. Several calls would add up, as each starts from the file
        // the previous one saved.
        TTessarlineGame team;
        // A failed ASSERT leaves this helper only; the test that called it goes on. The same holds
        // for the asserts in Click and Answer.
        ASSERT_TRUE(Load(team, Team().ToUtf8()));
        edit(team);
        ASSERT_TRUE(SaveProject(&team, Team(), nullptr));
    }

    // Shows the dialog, starts it on the given file and waits until it needs the user. The results
    // are not emptied here: with an entry left from an earlier dialog, Settle would return at
    // once.
    void Open(const wxString& path) {
        dialog = new DlgImportTeamFile;
        // Shown before Start, so the result callback is already in place when a file is refused
        // and the dialog closes during the start.
        dialog->ShowModal(&base, [this](char result) { results.push_back(result); });
        dialog->Start(&master, path);
        Settle();
    }
    // Until no worker runs or the dialog has closed, as the window loop
    // delivers events.
    void Settle() {
        // The deadline turns a worker that hangs into failing expectations instead of a test run
        // that stands still. The loop asks for a result first, so a dialog that has closed is not
        // asked about its worker.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (results.empty() && dialog->IsWorkerRunning() && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // Events wait while the data is busy, because their handlers run on this thread and
            // would meet a project the worker is still using.
            if (!IsDataRootBusy()) DispatchPostedEvents();
        }
    }
    // Runs the button's handlers directly, without mouse events. The check for an enabled button
    // stands in for the toolkit, which is bypassed here, and Settle lets a worker started by the
    // click come to its end.
    void Click(Button* button) {
        ASSERT_TRUE(button->IsEnabled());
        for (const auto& handler : button->clickHandlers)
            handler();
        Settle();
    }
    // The message box over the dialog, if any, with its texts.
    Dialog* Box() const {
        // Searches from the newest overlay down, so with several boxes open the topmost one is
        // found. The import dialog itself is passed over by the cast.
        for (auto it = base.GetOverlays().rbegin(); it != base.GetOverlays().rend(); ++it)
            if (auto* box = dynamic_cast<MessageDialog*>(*it)) return box;
        return nullptr;
    }
    // Puts the title at index 0 and the label texts after it, which is why tests compare texts[0]
    // with a title. Without a box the list is empty, so they check for that before they index.
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        if (Dialog* box = Box()) {
            texts.push_back(box->GetTitle());
            CollectTexts(*box, texts);
        }
        return texts;
    }
    // Closes the box with 1 for yes and 0 for no. The answer may let the dialog start a worker
    // again, hence the Settle.
    void Answer(bool yes) {
        Dialog* box = Box();
        ASSERT_NE(box, nullptr);
        box->Close(yes ? 1 : 0);
        Settle();
    }
    // Selects a row by a left release five pixels inside the corner of its first cell. The
    // position comes from CellRect, so the row must exist in the grid.
    void SelectRow(int32_t row) {
        Grid* grid = dialog->GetGrid();
        const UiRect cell = grid->CellRect(row, 0);
        Event release(kEventLeftUp, nullptr);
        release.x = int32_t(cell.x) + 5;
        release.y = int32_t(cell.y) + 5;
        grid->HandleEvent(&release);
    }
    // Reads the shown cells of one column from top to bottom. In the conflict grid column 0 is the
    // field, 1 the master's value, 2 the team file's and 3 the value that will be used.
    std::vector<std::string> Column(int32_t column) const {
        std::vector<std::string> cells;
        for (int32_t r = 0; r < dialog->GetGrid()->GetRowCount(); ++r)
            cells.push_back(dialog->GetGrid()->GetCellText(r, column));
        return cells;
    }
    // Reads the master's file into a new project, so the checks see what was written and not what
    // is in memory. The caller must keep the pointer as long as it uses a reference to the
    // project.
    std::unique_ptr<TTessarlineGame> Saved() {
        auto saved = std::make_unique<TTessarlineGame>();
        EXPECT_TRUE(Load(*saved, Master().ToUtf8()));
        return saved;
    }
    bool Has(const TTessarline& root, int32_t table, const char* name) {
        return !Named(root, table, name).IsEmpty();
    }
};

// The member adds a cellar with a barrel, deletes the yard with its statue,
// renames the lamp and the game; the master has deleted the rug, which the
// member turned.
void TypicalTeamWork(TTessarlineGame& team) {
    TTesObjRef cellar = Make(team, eScenes, "cellar", team.GetGameObject(), xn::GameSceneLinks);
    Make(team, eObjects, "barrel", cellar, xn::SceneObjects);
    team.DeleteObject(Named(team, eScenes, "yard").Get(), false, true);
    Rename(Named(team, eObjects, "lamp"), "oil lamp");
    // This is one half of the rug's story. The tests that use this function delete the rug from
    // their master themselves, so a changed object meets a deleted one.
    Turn(Named(team, eObjects, "rug"), 3);
    Rename(team.GetGameObject(), "Renamed game");
}

TEST_F(TeamImport, ListsTheNewDeletedAndChangedObjectsWithoutRenamingAnything) {
    EditTeam(TypicalTeamWork);
    // The rug is deleted in memory and the file is left alone: the lists compare the team file
    // with the open master.
    master.DeleteObject(Named(master, eObjects, "rug").Get(), false, true);
    // Copied into a string of its own, so a rename during the listing could not change the value
    // it is compared with.
    const std::string gameName = master.GetGameObject().GetName().c_str();
    Open(Team());
    ASSERT_TRUE(results.empty());
    EXPECT_EQ(dialog->GetNewObjects().GetItems(), std::vector<std::string>{"cellar"})
        << "a new subtree by its top";
    EXPECT_EQ(dialog->GetDeletedObjects().GetItems(), std::vector<std::string>{"yard"})
        << "the statue went with its scene";
    // The team touched the game, the lamp and the rug. The rug drops out, and the lamp appears
    // under the master's name, not as "oil lamp", since nothing has been merged yet.
    EXPECT_EQ(dialog->GetChangedObjects().GetItems(), (std::vector<std::string>{tr("Game"), "hall: lamp"}))
        << "what the master deleted is not listed";
    EXPECT_EQ(master.GetGameObject().GetName().c_str(), gameName) << "the listing renames nothing";
    EXPECT_EQ(dialog->GetStatusLabel()->GetText(), "-");
    EXPECT_EQ(dialog->GetProgressBar()->GetMaximum(), 1);
    EXPECT_EQ(dialog->GetProgressBar()->GetValue(), 1);
    EXPECT_TRUE(dialog->GetCancelButton()->IsEnabled());
    EXPECT_TRUE(dialog->GetNextButton()->IsEnabled());
    // The conflict buttons have nothing to act on while the dialog shows its lists; they come to
    // life with the first conflict.
    EXPECT_FALSE(dialog->GetKeepAllButton()->IsEnabled());
}

TEST_F(TeamImport, WithoutConflictsTheFirstNextMergesSavesAndEndsWithClose) {
    EditTeam(TypicalTeamWork);
    master.DeleteObject(Named(master, eObjects, "rug").Get(), false, true);
    ASSERT_TRUE(SaveProject(&master, Master(), nullptr));
    Open(Team());
    // No object was changed on both sides, so this one click goes through the merge, past the
    // conflict step and on to the save.
    Click(dialog->GetNextButton());
    ASSERT_TRUE(dialog->IsFinished());
    EXPECT_EQ(dialog->GetGrid()->GetRowCount(), 0);
    EXPECT_EQ(dialog->GetStatusLabel()->GetText(), tr("ImportTeamFileFinished"));
    EXPECT_EQ(dialog->GetNextButton()->GetLabel(), tr("Close"));
    EXPECT_FALSE(dialog->GetCancelButton()->IsEnabled());
    EXPECT_FALSE(master.IsModified());
    std::unique_ptr<TTessarlineGame> kept = Saved();
    TTessarlineGame& saved = *kept;
    EXPECT_TRUE(Has(saved, eScenes, "cellar"));
    EXPECT_TRUE(Has(saved, eObjects, "barrel"));
    // Compares two references into the same loaded project, which shows that the barrel was saved
    // inside the imported cellar and not just next to it.
    EXPECT_EQ(Named(saved, eObjects, "barrel").GetParent(), Named(saved, eScenes, "cellar"));
    EXPECT_FALSE(Has(saved, eScenes, "yard"));
    EXPECT_FALSE(Has(saved, eObjects, "statue"));
    EXPECT_TRUE(Has(saved, eObjects, "oil lamp")) << "a change only in the copy is taken silently";
    EXPECT_FALSE(Has(saved, eObjects, "rug")) << "what the master deleted does not come back";
    // The same button now reads Close, and its click ends the dialog with 1.
    Click(dialog->GetNextButton());
    EXPECT_EQ(results, std::vector<char>{1});
}

TEST_F(TeamImport, AnUnchangedCopyStillSavesTheMaster) {
    Open(Team());
    EXPECT_TRUE(dialog->GetNewObjects().GetItems().empty());
    EXPECT_TRUE(dialog->GetChangedObjects().GetItems().empty());
    // Removed once the lists are up, so the file that exists at the end can come from nothing but
    // the dialog's own save.
    fs::remove(Master().ToUtf8());
    Click(dialog->GetNextButton());
    EXPECT_TRUE(dialog->IsFinished());
    EXPECT_TRUE(fs::exists(Master().ToUtf8()));
}

// One side of the preselection test. The name becomes the end of the test's name, so it may hold
// letters, digits and underscores only.
struct ConflictCase {
    const char* name;
    bool importedNewer;
};

class TeamConflicts : public TeamImport, public ::testing::WithParamInterface<ConflictCase> {};

// Both sides turn and rename the door; the side with the higher stamp is
// preselected in the used column, and Next without touching the grid takes
// it.
TEST_P(TeamConflicts, TheNewerSideIsPreselectedAndTakenByNext) {
    const bool newer = GetParam().importedNewer;
    EditTeam([newer](TTessarlineGame& team) {
        TTesObjRef door = Named(team, eObjects, "door");
        Turn(door, 10);
        Rename(door, "red door");
        // Set after Turn and Rename, so no later Touch follows it and the 5 stands as this side's
        // stamp. The master's door below gets it in the other case.
        if (newer) door.SetStamp(5);
    });
    TTesObjRef door = Named(master, eObjects, "door");
    Turn(door, 20);
    Rename(door, "blue door");
    if (!newer) door.SetStamp(5);
    ASSERT_TRUE(SaveProject(&master, Master(), nullptr));
    Open(Team());
    // The first Next takes over what is not in dispute and stops at the door, which both sides
    // changed.
    Click(dialog->GetNextButton());
    ASSERT_FALSE(dialog->IsFinished());
    EXPECT_EQ(dialog->GetObjectLabel()->GetText(), "hall: blue door");
    EXPECT_EQ(Column(0), (std::vector<std::string>{tr("ImportTeamFileObjectName"),
                                                   TeamFieldLabel(xn::ObjectDirection)}));
    EXPECT_EQ(Column(1), (std::vector<std::string>{"", "20"})) << "the name row shows no values";
    EXPECT_EQ(Column(2), (std::vector<std::string>{"", "10"}));
    EXPECT_EQ(Column(3)[1], newer ? "10" : "20");
    // There is one entry for each grid row, and true takes the team file's value. With two rows
    // the expected list is {true, true} if the import is newer, else {false, false}.
    EXPECT_EQ(dialog->GetChoices(), std::vector<bool>(2, newer));
    EXPECT_EQ(dialog->GetProgressBar()->GetMaximum(), 3) << "one conflict plus two";
    for (Button* button :
         {dialog->GetKeepCurrentButton(), dialog->GetImportCurrentButton(), dialog->GetKeepAllButton(),
          dialog->GetImportAllButton(), dialog->GetCancelButton(), dialog->GetNextButton()})
        EXPECT_TRUE(button->IsEnabled());
    Click(dialog->GetNextButton());
    ASSERT_TRUE(dialog->IsFinished());
    std::unique_ptr<TTessarlineGame> kept = Saved();
    TTessarlineGame& saved = *kept;
    // Name and direction must come from the same side. Looking the door up by the winner's name
    // checks the first, the direction below the second: "red door" goes with 10, "blue door" with
    // 20.
    const TTesObjRef merged = Named(saved, eObjects, newer ? "red door" : "blue door");
    ASSERT_FALSE(merged.IsEmpty());
    EXPECT_EQ(merged.GetInt(xn::ObjectDirection), newer ? 10 : 20);
}

INSTANTIATE_TEST_SUITE_P(Sides, TeamConflicts,
                         ::testing::Values(ConflictCase{"ImportedNewer", true},
                                           ConflictCase{"ImportedOlder", false}),
                         [](const ::testing::TestParamInfo<ConflictCase>& info) { return info.param.name; });

TEST_F(TeamImport, TheRowButtonsActOnTheSelectedRowsAndTheAllButtonsOnEvery) {
    EditTeam([](TTessarlineGame& team) {
        TTesObjRef door = Named(team, eObjects, "door");
        Turn(door, 10);
        Rename(door, "red door");
    });
    TTesObjRef door = Named(master, eObjects, "door");
    Turn(door, 20);
    Rename(door, "blue door");
    ASSERT_TRUE(SaveProject(&master, Master(), nullptr));
    Open(Team());
    Click(dialog->GetNextButton());
    ASSERT_EQ(dialog->GetGrid()->GetRowCount(), 2);
    Grid* grid = dialog->GetGrid();
    SelectRow(1);
    Click(dialog->GetKeepCurrentButton());
    // Row 0 still has its preselected true, so the button changed the selected row and left the
    // other alone.
    EXPECT_EQ(dialog->GetChoices(), (std::vector<bool>{true, false}));
    EXPECT_EQ(Column(3), (std::vector<std::string>{"", "20"}));
    Click(dialog->GetKeepAllButton());
    EXPECT_EQ(dialog->GetChoices(), (std::vector<bool>{false, false}));
    Click(dialog->GetImportAllButton());
    EXPECT_EQ(dialog->GetChoices(), (std::vector<bool>{true, true}));
    EXPECT_EQ(Column(3), (std::vector<std::string>{"", "10"}));
    // Keeping and then importing the same row has to lead back to where it was, and the selection
    // must survive both clicks.
    SelectRow(0);
    Click(dialog->GetKeepCurrentButton());
    Click(dialog->GetImportCurrentButton());
    EXPECT_EQ(dialog->GetChoices(), (std::vector<bool>{true, true}));
    EXPECT_EQ(grid->GetSelectedRows(), std::vector<int32_t>{0});
    // Keeping every value leaves the master's door as it was.
    Click(dialog->GetKeepAllButton());
    Click(dialog->GetNextButton());
    ASSERT_TRUE(dialog->IsFinished());
    std::unique_ptr<TTessarlineGame> kept = Saved();
    TTessarlineGame& saved = *kept;
    EXPECT_EQ(Named(saved, eObjects, "blue door").GetInt(xn::ObjectDirection), 20);
}

// A merged master that cannot be written stays in the editor with its
// merged data, marked modified; the dialog closes.
TEST_F(TeamImport, AFailedSaveClosesAndLeavesTheMergedMasterModified) {
    EditTeam([](TTessarlineGame& team) { Make(team, eScenes, "cellar", team.GetGameObject(), xn::GameSceneLinks); });
    Open(Team());
    // The path is changed after the listing, so the import runs as usual until the save, which
    // then points into a folder that does not exist. The last check makes sure that the folder is
    // not created on the way.
    master.SetFileName(wxString::FromStdString(home.Path() + "/missing/game.ked"));
    Click(dialog->GetNextButton());
    EXPECT_EQ(results, std::vector<char>{0});
    EXPECT_TRUE(Has(master, eScenes, "cellar"));
    EXPECT_TRUE(master.IsModified());
    EXPECT_FALSE(fs::exists(home.Path() + "/missing"));
}

TEST_F(TeamImport, AConfirmedCancelPutsTheSavedMasterBack) {
    EditTeam([](TTessarlineGame& team) {
        Make(team, eScenes, "cellar", team.GetGameObject(), xn::GameSceneLinks);
        Turn(Named(team, eObjects, "door"), 10);
    });
    // Both sides turn the door and neither renames it, which gives exactly one conflict row.
    Turn(Named(master, eObjects, "door"), 20);
    // The cancel brings back the saved master. Without this save the direction 20 would be lost
    // with the merge, and the check at the end would fail.
    ASSERT_TRUE(SaveProject(&master, Master(), nullptr));
    Open(Team());
    // This click has already changed the master in memory, so there is something to undo when the
    // cancel comes.
    Click(dialog->GetNextButton());
    ASSERT_EQ(dialog->GetGrid()->GetRowCount(), 1);
    ASSERT_TRUE(Has(master, eScenes, "cellar")) << "the new objects are in";
    Click(dialog->GetCancelButton());
    EXPECT_EQ(BoxTexts().at(0), tr("#TitleImportTeamFile"));
    Answer(false);
    EXPECT_TRUE(results.empty()) << "no keeps the dialog";
    Click(dialog->GetCancelButton());
    Answer(true);
    EXPECT_EQ(results, std::vector<char>{0});
    EXPECT_FALSE(Has(master, eScenes, "cellar"));
    EXPECT_EQ(Named(master, eObjects, "door").GetInt(xn::ObjectDirection), 20);
    EXPECT_FALSE(master.IsTeamMergeOpen());
    EXPECT_FALSE(master.IsModified());
}

TEST_F(TeamImport, AFileThatIsNoTeamFileIsRefused) {
    // The master's own file carries the main mark and not the member mark, so it loads well and is
    // then refused.
    Open(Master());
    EXPECT_EQ(results, std::vector<char>{0});
    const std::vector<std::string> texts = BoxTexts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0], tr("#TitleImportTeamFileFailed"));
    EXPECT_NE(std::find(texts.begin(), texts.end(), tr("#MsgImportTeamFileNoSlave")), texts.end());
    // The message stays on the base after the dialog has gone. TearDown takes away an open dialog
    // only, so the test removes the box itself.
    base.RemoveOverlay(Box());
}

TEST_F(TeamImport, AFileThatDoesNotLoadClosesTheDialog) {
    home.Write("broken.ked", "not a project");
    Open(wxString::FromStdString(home.Path() + "/broken.ked"));
    EXPECT_EQ(results, std::vector<char>{0});
    // Here the dialog ends without a box of its own, unlike the refusal of a file that loads but
    // is no team file.
    EXPECT_EQ(Box(), nullptr);
}

TEST_F(TeamImport, AnotherRevisionAsksFirst) {
    EditTeam([](TTessarlineGame& team) { team.SetRevision(4); });
    Open(Team());
    const std::vector<std::string> texts = BoxTexts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0], tr("#TitleImportTeamFile"));
    Answer(true);
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(dialog->GetNextButton()->IsEnabled()) << "yes goes on with the lists";
    // Taken away while no result exists. The second Open therefore starts with an empty list, and
    // its Settle waits as it should.
    base.RemoveOverlay(dialog);
    dialog = nullptr;

    Open(Team());
    Answer(false);
    EXPECT_EQ(results, std::vector<char>{0});
}

// Objects whose names come from what holds them: a sprite, actions held
// through a single link and through an area action's link, and their parts.
struct NamedTree {
    TTesObjRef game, door, sprite, said, part, walkPart;
};

NamedTree MakeNamedTree(TTessarline& root) {
    NamedTree tree;
    tree.game = root.GetGameObject();
    TTesObjRef hall = Make(root, eScenes, "hall", tree.game, xn::GameSceneLinks);
    tree.door = Make(root, eObjects, "door", hall, xn::SceneObjects);
    tree.sprite = Make(root, eSprites, "spr", tree.door, xn::ObjectSprite);
    TTesObjRef robin = Make(root, eCharacters, "Robin", tree.game, xn::GameCharacterLinks);
    TTesObjRef talk = Make(root, eDialogs, "talk", robin, xn::CharacterDialogs);
    TTesObjRef hello = Make(root, eDialogParts, "hello", talk, xn::DialogDialogParts);
    tree.said = Make(root, eActions, "said", hello, xn::DialogPartAction);
    tree.part = Make(root, eActionParts, "p", tree.said, xn::ActionActionParts);
    TTesObjRef zone = Make(root, eActionAreas, "zone", hall, xn::SceneActionAreas);
    TTesObjRef step = Make(root, eAreaActions, "step", zone, xn::ActionAreaActions);
    TTesObjRef walk = Make(root, eActions, "walk", step, xn::AreaActionAction);
    tree.walkPart = Make(root, eActionParts, "q", walk, xn::ActionActionParts);
    return tree;
}

// Sprites, the game and actions held through a single link are listed by
// what holds them; the objects keep their own names.
TEST(TeamListing, NamesComeFromTheHoldingFieldsWithoutRenaming) {
    TTessarlineGame root;
    const NamedTree tree = MakeNamedTree(root);
    struct Case {
        TTesObjRef object;
        std::string listed;
    };
    // The holder's name goes in front, and a single link may replace the object's own name by that
    // of its field. For p the action "said" shows as the field's text after "talk: hello", and
    // Robin is left out. For q the action keeps its name, which gives "zone: step: walk: q".
    const Case cases[] = {
        {tree.game, tr("Game")},
        {tree.sprite, "hall: door: " + tr("VObjectSprite")},
        {tree.part, "talk: hello: " + tr("VDialogPartAction") + ": p"},
        {tree.walkPart, "zone: step: walk: q"},
        {tree.door, "hall: door"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TeamListingName(*c.object.Get()), c.listed);
    EXPECT_STREQ(tree.sprite.GetName().c_str(), "spr");
    EXPECT_STREQ(tree.said.GetName().c_str(), "said");
}

// The analysis names all its changed objects together; each name is the
// one the listing gives the master's object alone, in the team file's order.
TEST(TeamListing, TheAnalysisNamesChangedObjectsAsTheListingDoes) {
    // Both trees come from the same calls on fresh projects, so an object of one is found in the
    // other by its reference.
    TTessarlineGame master, team;
    MakeNamedTree(master);
    MakeNamedTree(team);
    master.MarkTeamMain();
    master.NextRevision();
    team.SetRevision(master.GetRevision());
    team.MarkTeamMember();
    TObjectVector objects;
    // The game is touched by itself because it sits in no table; the loop below reaches the
    // objects of the tables.
    team.GetGameObject().Touch();
    for (TTable* table : team.GetTablesInOrder()) {
        table->GetObjects(objects, false);
        for (TTesObjRef& object : objects)
            object.Touch();
    }
    TObjectVector changed;
    team.CollectChangedObjects(changed);
    std::vector<std::string> expected;
    for (const TTesObjRef& object : changed) {
        // A table index of -1 stands for the game, which cannot be looked up like the others and
        // is fetched directly.
        const TTessarlineObject* mine =
            object->GetTableIndex() == -1 ? master.GetGameObjectPtr() : master.FindObject(object->GetRef());
        expected.push_back(TeamListingName(*mine));
    }
    // MakeNamedTree creates twelve objects, and the game makes thirteen. The bound keeps the
    // comparison below from passing on two empty lists, and leaves room for objects a fresh
    // project brings along.
    ASSERT_GE(expected.size(), 13u);
    EXPECT_EQ(AnalyseTeamFile(master, team).changedObjects, expected);
}

TEST(TeamListing, ValuesShowBoolsAndSpecialLinksTranslated) {
    struct Case {
        const char* text;
        int32_t type;
        std::string shown;
    };
    // The type decides, not the text: "[empty]" is translated for a link and left alone for a
    // string. A link with an ordinary target keeps its numbers.
    const Case cases[] = {
        {"true", kTypeBool, tr("true")},     {"[empty]", kTypeLink, tr("EmptyLink")},
        {"[any]", kTypeLink, tr("AnyLink")}, {"(3,7)", kTypeLink, "(3,7)"},
        {"[empty]", kTypeString, "[empty]"}, {"12", kTypeInt, "12"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatConflictValue(c.text, c.type), c.shown) << c.text;
}

} // namespace
