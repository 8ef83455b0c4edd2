// The cutscene, savegame and restart parts: which runs end, which go on,
// what a bookmark stores of the saving action, and the existence tests; the
// game control's savegame entry points without a menu on screen.

#include "game/actions/tests/ActionTestFixture.h"

#include "data/schema/GameTables.h"
#include "files/ContainerPasswords.h"
#include "game/control/TGameControl.h"
#include "game/scenes/TMSavegame.h"

#include <filesystem>
#include <fstream>

namespace {

using actiontest::ActionTest;
using actiontest::Mark;
using actiontest::TPart;

// Runs savegame, cutscene and restart parts as real actions and checks what they leave behind. A
// test starts an action, advances a frame and reads the Lua string "marks" to see which parts were
// reached. The Lua string "events" collects the engine events sent on the way, and the savegame
// folder shows what was written. Fixture state has an order: the folder and the event handler are
// set before an action runs, and the folder setting is cleared again at the end.
class SavegameParts : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        // The folder is only named here, not created, so a test can prove that nothing was saved
        // by checking that it does not exist.
        folder = work / "Savegames";
        SetSavegameDirectory(wxString::FromStdString(folder));
        // Each event name is appended with a semicolon and the file argument is dropped, so one
        // successful load reads "LoadingSavegameSuccess;" and an empty string means no event was
        // sent.
        ASSERT_TRUE(RunLuaString("events = ''; function onEvent(name, file) events = events .. name .. ';' end"));
        control->AddEngineEventHandler("onEvent");
    }
    void TearDown() override {
        // The directory is set through a free function, not through a member of the fixture, so it
        // is cleared here to keep this test's folder from staying in force.
        SetSavegameDirectory(wxString());
        ActionTest::TearDown();
    }
    bool BookmarkExists(int32_t number) { return control->SavegameExists(number); }

    std::string folder;
};

TEST_F(SavegameParts, CutsceneBeginHidesAndEndShowsWithoutWaiting) {
    const TTesObjRef action = MakeAction("Scene", {TPart{.command = ac::BeginEndCutscene, .i = 0}, Mark("a")});
    StartAction(action);
    Frame();
    EXPECT_EQ(Marks(), "a");
    EXPECT_FALSE(Game().GetBool(xn::GameHideCursor)) << "a run that forgot the end is closed when it finishes";
    const TTesObjRef whole = MakeAction("Whole", {TPart{.command = ac::BeginEndCutscene, .i = 0},
                                                  TPart{.command = ac::BeginEndCutscene, .i = 1}, Mark("b")});
    StartAction(whole);
    Frame();
    EXPECT_EQ(Marks(), "ab") << "outside skip mode the end never waits";
    EXPECT_FALSE(Game().GetBool(xn::GameHideInterfaces));
    EXPECT_TRUE(Game().GetLink(xn::GameCutsceneAction).IsEmpty());
}

// A refused load stops the run before the next mark, while a refused save, tested below, lets it
// go on.
TEST_F(SavegameParts, LoadingABookmarkOutOfRangeEndsTheActionAndLoadsNothing) {
    const TTesObjRef action =
        MakeAction("Load", {TPart{.command = ac::LoadSaveBookmark, .i = 0, .altInt = 100}, Mark("after")});
    StartAction(action);
    Frame();
    EXPECT_EQ(Marks(), "");
    EXPECT_FALSE(IsActionRunning(action));
    EXPECT_EQ(Eval("events"), "") << "nothing was tried";
}

TEST_F(SavegameParts, SavingOutOfRangeDoesNothingAndGoesOn) {
    StartAction(MakeAction("Save", {TPart{.command = ac::LoadSaveBookmark, .i = 1, .altInt = -1}, Mark("on")}));
    Frame();
    EXPECT_EQ(Marks(), "on");
    EXPECT_FALSE(std::filesystem::exists(folder));
}

// Bookmark 4 is stored as bookmark04.dat, with the number padded to two digits. Testing number 5
// as well shows that the existence check looks at the number and not just at the folder.
TEST_F(SavegameParts, SavingABookmarkLetsTheActionGoOnAndWritesTheFile) {
    StartAction(MakeAction("Save", {TPart{.command = ac::LoadSaveBookmark, .i = 1, .altInt = 4}, Mark("on")}));
    Frame();
    EXPECT_EQ(Marks(), "on");
    EXPECT_TRUE(std::filesystem::exists(folder + "/bookmark04.dat"));
    EXPECT_TRUE(BookmarkExists(4));
    EXPECT_FALSE(BookmarkExists(5));
    EXPECT_EQ(Root().GetObjectCount(eScriptVariables), 0) << "the snapshot of the globals goes after the write";
}

// The save is the last part, so the bookmark holds no next part to go on with and the load leaves
// the action stopped.
TEST_F(SavegameParts, ABookmarkSavedByTheLastPartDoesNotResumeTheAction) {
    const TTesObjRef action = MakeAction(
        "Save", {Mark("x"), TPart{.command = ac::LoadSaveBookmark, .i = 1, .altInt = 2, .altInt2 = 1}});
    StartAction(action);
    Frame();
    ASSERT_TRUE(BookmarkExists(2));
    ASSERT_TRUE(RunLuaString("marks = ''"));
    ASSERT_TRUE(control->LoadGame(2));
    EXPECT_EQ(Eval("events"), "LoadingSavegameSuccess;");
    EXPECT_FALSE(IsActionRunning(action));
}

// The pause after the save keeps the resumed action alive, so that it can still be seen running
// right after the load.
TEST_F(SavegameParts, ABookmarkSavedMidwayResumesAtTheNextPart) {
    const TTesObjRef action =
        MakeAction("Save", {TPart{.command = ac::LoadSaveBookmark, .i = 1, .altInt = 2, .altInt2 = 1},
                            TPart{.command = ac::MakePause, .i = 100, .altInt = 2}, Mark("resumed")});
    StartAction(action);
    Frame();
    // The original run is removed first, so a run found after the load can only come from the
    // bookmark.
    DeleteAllActions();
    DeleteFinishedActions();
    ASSERT_FALSE(IsActionRunning(action));
    ASSERT_TRUE(control->LoadGame(2));
    EXPECT_TRUE(IsActionRunning(action));
}

TEST_F(SavegameParts, LoadingWithAnotherPasswordChangesNothing) {
    StartAction(MakeAction("Save", {TPart{.command = ac::LoadSaveBookmark, .i = 1, .altInt = 6}}));
    Frame();
    // The value is made after the save and is therefore not in the bookmark. Finding it afterwards
    // shows that the failed load did not replace the game's data.
    MakeValue("score", 3);
    const wxString password = GetSavegamePassword();
    SetSavegamePassword(wxString(L"OTHERPASS1234"));
    EXPECT_FALSE(control->LoadGame(6));
    SetSavegamePassword(password);
    EXPECT_EQ(Eval("events"), "LoadingSavegameFailed;");
    TTesObjRef score;
    EXPECT_TRUE(Root().FindObjectByName(score, eValues, wxString(L"score")));
}

// Number -1 asks for the slot selected in a menu. With no menu there is none, so the load returns
// false before any event is sent.
TEST_F(SavegameParts, WithoutAMenuTheSelectedSlotIsNothing) {
    EXPECT_FALSE(control->LoadGame(-1));
    EXPECT_EQ(Eval("events"), "") << "no engine event";
    EXPECT_FALSE(control->SavegameExists(-1));
    EXPECT_FALSE(control->SavegameExists(-5));
    const TTesObjRef action =
        MakeAction("Menu save", {TPart{.command = ac::LoadSaveGame, .i = 1, .altInt = 0}, Mark("after")});
    StartAction(action);
    Frame();
    EXPECT_EQ(Marks(), "") << "saved with AltInt 0 the action ends here";
    EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST_F(SavegameParts, IfSavegameExistsByKind) {
    std::filesystem::create_directories(folder);
    // One character is enough content, because the test depends on the file being there and not on
    // its being loadable.
    std::ofstream(folder + "/savegame00.dat") << "x";
    const struct {
        int32_t kind, number;
        const char* marks;
    } cases[] = {{2, 0, "t"}, {3, 8, "f"}, {7, 0, "t"}, {0, 0, "f"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(RunLuaString("marks = ''"));
        StartAction(MakeAction("If", actiontest::Branches(
                                         TPart{.command = ac::IfSavegameExists, .i = c.kind, .altInt = c.number})));
        Frame();
        EXPECT_EQ(Marks(), c.marks) << "kind " << c.kind;
    }
}

TEST_F(SavegameParts, AFailedWriteIsReportedAndSentAsAnEvent) {
    // A plain file takes the place of the parent folder, so the savegame folder below it cannot be
    // created and the write must fail.
    std::ofstream(work / "blocked") << "a file where the folder should be";
    SetSavegameDirectory(wxString::FromStdString(work / "blocked/Savegames"));
    TMSavegame bookmark(true, 1, 0, 0, &Root());
    EXPECT_FALSE(control->WriteSavegame(bookmark));
    EXPECT_TRUE(Logged("SaveGame: Write to disk failed"));
    EXPECT_EQ(Eval("events"), "SavingSavegameFailed;");
}

TEST_F(SavegameParts, DeletingABookmarkRemovesItsFile) {
    // Both parts run in the same frame, since a save does not hold up the action, so the delete
    // finds the bookmark just written.
    StartAction(MakeAction("Save", {TPart{.command = ac::LoadSaveBookmark, .i = 1, .altInt = 9},
                                    TPart{.command = ac::DeleteSavegame, .i = 1, .altInt = 9}}));
    Frame();
    EXPECT_FALSE(BookmarkExists(9));
}

} // namespace
