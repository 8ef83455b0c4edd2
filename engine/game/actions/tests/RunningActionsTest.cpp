// Running actions: starting and the index, deletion in the frame a run ends,
// stopping, menus, the loop guard, hooks, savegames, cutscenes, the console
// listing and the click kinds of mouse codes.

#include "game/actions/tests/ActionTestFixture.h"

#include "game/objects/TGCharacter.h"

namespace {

using actiontest::ActionTest;
using actiontest::Mark;
using actiontest::TPart;

// Starting doesn't execute parts; that happens in the frame. The second start therefore finds the
// run still in the list and returns that same run with a log line, and the mark is set once.
TEST_F(ActionTest, StartingTwiceInOneFrameGivesOneRun) {
    const TTesObjRef action = MakeAction("Walk", {Mark("a")});
    TGAction* first = StartAction(action);
    TGAction* second = StartAction(action);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(GetRunningActions().size(), 1u);
    EXPECT_TRUE(Logged("Action not added because it is already running: \"Walk\" (data id: " +
                       std::to_string(action.GetRef().objectId) + ")"));
    Frame();
    EXPECT_EQ(Marks(), "a");
}

TEST_F(ActionTest, AFinishedRunIsDeletedInTheSameFrameWithItsActiveObject) {
    const TTesObjRef action = MakeAction("Once", {Mark("a")});
    // The active object is the run's own entry in the game data, linked back to its action and
    // carrying the action's name. This reference is held past the run's end to show that it turns
    // empty once the object is deleted.
    const TTesObjRef active = StartAction(action)->GetActiveObject();
    EXPECT_EQ(Root().GetObjectCount(eActiveActions), 1);
    EXPECT_TRUE(active.GetLink(xn::ActionSavedObject) == action);
    EXPECT_EQ(active.GetName().ToWx(), wxString(L"Once"));
    Frame();
    EXPECT_TRUE(GetRunningActions().empty());
    EXPECT_EQ(Root().GetObjectCount(eActiveActions), 0);
    EXPECT_TRUE(active.IsEmpty());
}

// A run that has finished but waits for its deletion does not refuse a new
// start: the new run is not lost.
TEST_F(ActionTest, AStartInTheFrameARunEndsIsNotLost) {
    const TTesObjRef action = MakeAction("Again", {Mark("a")});
    TGAction* first = StartAction(action);
    // Updating without the deletion step leaves the run finished but still in the list, which is
    // the moment this test needs. A full Frame would have removed it.
    UpdateActions(16, false);
    ASSERT_TRUE(first->Finished);
    TGAction* second = StartAction(action);
    ASSERT_NE(second, nullptr);
    // The finished run is still allocated here, so its address can't have been reused, and
    // comparing the pointers is meaningful.
    EXPECT_NE(second, first);
    DeleteFinishedActions();
    ASSERT_EQ(GetRunningActions().size(), 1u);
    EXPECT_EQ(GetRunningActions().front().get(), second);
    EXPECT_TRUE(IsActionRunning(action));
    Frame();
    EXPECT_EQ(Marks(), "aa");
}

// A refused start returns null, so callers can't use the result unchecked. An empty reference is
// also logged, with id -1 and an empty name.
TEST_F(ActionTest, EmptyAndDisabledActionsAreNotStarted) {
    EXPECT_EQ(StartAction(TTesObjRef()), nullptr);
    EXPECT_TRUE(Logged("Action not added because it is empty: \"\" (data id: -1)"));
    TTesObjRef action = MakeAction("Off", {Mark("a")});
    action.SetBool(xn::ActionDisabled, true, kSetQuiet);
    EXPECT_EQ(StartAction(action), nullptr);
    EXPECT_TRUE(GetRunningActions().empty());
}

// Index 3 lies beyond a list of two parts whether it is counted from zero or one. The run must end
// quietly instead of reading past the list or starting over.
TEST_F(ActionTest, AStoredIndexPastThePartsFinishesWithoutRunningAPart) {
    const TTesObjRef action = MakeAction("Late", {Mark("a"), Mark("b")});
    StartAction(action)->SetInt(xn::ActionActionPartIndex, 3, kSetQuiet);
    Frame();
    EXPECT_EQ(Marks(), "");
    EXPECT_TRUE(GetRunningActions().empty());
}

// The frame that reaches the pause starts its timer without adding time. The second frame brings
// it to 16 ms, below the 20 asked for, and the third to 32 ms. The part after the pause runs in
// that same third frame, and so does the end of the run.
TEST_F(ActionTest, ARunWaitsAtItsPartAndResumesThereNextFrame) {
    const TTesObjRef action =
        MakeAction("Pause", {Mark("a"), TPart{.command = ac::MakePause, .i = 20}, Mark("b")});
    StartAction(action);
    Frame(16);
    EXPECT_EQ(Marks(), "a") << "the pause starts";
    Frame(16);
    EXPECT_EQ(Marks(), "a");
    Frame(16);
    EXPECT_EQ(Marks(), "ab") << "32 ms have passed";
    EXPECT_FALSE(IsActionRunning(action));
}

// A run keeps the part list it read while the action's list is unchanged: a
// part added, removed or moved while it waits is seen at the next frame.
TEST_F(ActionTest, APartListChangedWhileARunWaitsIsReadAgain) {
    struct TCase {
        const char* name;
        // Receives the parts as listed before the start: 0 is the first mark, 1 the pause, 2 and 3
        // the marks behind it.
        std::function<void(const TTesObjRef&, TObjectVector&)> change;
        const char* marks;
    };
    const TCase cases[] = {
        {"unchanged", [](const TTesObjRef&, TObjectVector&) {}, "abc"},
        {"added", [this](const TTesObjRef& action, TObjectVector&) { AddPart(action, Mark("d")); }, "abcd"},
        {"removed", [this](const TTesObjRef&, TObjectVector& parts) { Root().RemoveObject(parts[2]); }, "ac"},
        {"moved",
         [](const TTesObjRef&, TObjectVector& parts) {
             // Parts run by sort index, so exchanging the two numbers is enough to turn b, c into
             // c, b. The objects themselves stay where they are.
             const int32_t b = parts[2]->GetSortIndex();
             parts[2]->SetSortIndex(parts[3]->GetSortIndex());
             parts[3]->SetSortIndex(b);
         },
         "acb"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one Lua state, so the marks of the case before have to be cleared.
        ASSERT_TRUE(RunLuaString("marks = ''"));
        const TTesObjRef action =
            MakeAction(c.name, {Mark("a"), TPart{.command = ac::MakePause, .i = 20}, Mark("b"), Mark("c")});
        TObjectVector parts;
        action.GetLinkedObjects(xn::ActionActionParts, parts);
        StartAction(action);
        Frame(16);
        // The run now waits at its pause and has already read the list once. The next two frames
        // bring the pause to 32 ms, so the marks behind it run after the change.
        c.change(action, parts);
        Frame(16);
        Frame(16);
        EXPECT_EQ(Marks(), c.marks);
        EXPECT_FALSE(IsActionRunning(action));
    }
}

// A new run of an action starts from the list the deleted run read: a part
// added, removed or moved between the runs is still seen.
TEST_F(ActionTest, APartListChangedBetweenRunsIsReadAgain) {
    struct TCase {
        const char* name;
        // There is no pause in these actions, so b and c are parts 1 and 2 here, not 2 and 3 as in
        // the test above.
        std::function<void(const TTesObjRef&, TObjectVector&)> change;
        const char* marks;
    };
    const TCase cases[] = {
        {"unchanged", [](const TTesObjRef&, TObjectVector&) {}, "abc"},
        {"added", [this](const TTesObjRef& action, TObjectVector&) { AddPart(action, Mark("d")); }, "abcd"},
        {"removed", [this](const TTesObjRef&, TObjectVector& parts) { Root().RemoveObject(parts[1]); }, "ac"},
        {"moved",
         [](const TTesObjRef&, TObjectVector& parts) {
             const int32_t b = parts[1]->GetSortIndex();
             parts[1]->SetSortIndex(parts[2]->GetSortIndex());
             parts[2]->SetSortIndex(b);
         },
         "acb"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TTesObjRef action = MakeAction(c.name, {Mark("a"), Mark("b"), Mark("c")});
        TObjectVector parts;
        action.GetLinkedObjects(xn::ActionActionParts, parts);
        StartAction(action);
        Frame();
        // If the first run were still in the list, the second start would return it instead of
        // making a new one, and the case would prove nothing.
        ASSERT_FALSE(IsActionRunning(action));
        c.change(action, parts);
        // The first run has already written abc. Clearing after it leaves just the marks of the
        // second run to compare.
        ASSERT_TRUE(RunLuaString("marks = ''"));
        StartAction(action);
        Frame();
        EXPECT_EQ(Marks(), c.marks);
    }
}

// A run can be stopped through its action (true) or through its own active object (false).
// Stopping sets both flags but leaves the run in the list until the next frame deletes it, so
// index 0 is still the first run. Stopping an action that isn't running does no more than log.
TEST_F(ActionTest, StopActionStopsTheFirstMatchingRun) {
    const TTesObjRef walk = MakeAction("Walk", {TPart{.command = ac::MakePause, .i = 1000}});
    const TTesObjRef talk = MakeAction("Talk", {TPart{.command = ac::MakePause, .i = 1000}});
    StartAction(walk);
    const TTesObjRef talkActive = StartAction(talk)->GetActiveObject();
    Frame();
    StopAction(walk, true);
    StopAction(talkActive, false);
    EXPECT_TRUE(GetRunningActions()[0]->Suspended && GetRunningActions()[0]->Finished);
    Frame();
    EXPECT_TRUE(GetRunningActions().empty());
    StopAction(walk, true);
    EXPECT_TRUE(Logged("Action was not stopped because it is not running: \"Walk\""));
}

// Both runs set their first mark and start a 5 ms pause before the menu opens. During the menu the
// pause of the kept run passes and it sets K, while the held one stands still. H appears after the
// resume, so the suspended run goes on where it was and loses nothing.
TEST_F(ActionTest, AMenuSuspendsRunsExceptThoseKeptRunning) {
    const TTesObjRef kept =
        MakeAction("Kept", {Mark("k"), TPart{.command = ac::MakePause, .i = 5}, Mark("K")});
    const TTesObjRef held =
        MakeAction("Held", {Mark("h"), TPart{.command = ac::MakePause, .i = 5}, Mark("H")});
    StartAction(kept)->KeepRunningInMenu = true;
    StartAction(held);
    Frame();
    PauseActionsForMenu();
    Frame();
    Frame();
    EXPECT_EQ(Marks(), "khK");
    EXPECT_TRUE(Logged("\"Held\" (active id: "));
    ResumeActionsFromMenu();
    Frame();
    Frame();
    EXPECT_EQ(Marks(), "khKH");
}

// Each pass of the loop runs the mark and the jump: the 10001st counted part
// is the 5001st mark.
TEST_F(ActionTest, TheLoopGuardStopsARunAfterItsTen001stPart) {
    const TTesObjRef action =
        MakeAction("Loop", {TPart{.command = ac::ExecuteScript, .text = "n = (n or 0) + 1"},
                            TPart{.command = ac::Goto, .i = 1, .altInt = 1}});
    StartAction(action);
    Frame();
    // The part that exceeds the limit is still executed before the run is stopped. Stopping at
    // 10000 parts would have left 5000 here.
    EXPECT_EQ(Eval("n"), "5001");
    EXPECT_TRUE(GetRunningActions().empty());
    EXPECT_TRUE(Logged("Action \"Loop\" (active id: "));
    EXPECT_TRUE(Logged("has executed more than 10000 action parts without a pause. Action is probably in an "
                       "endless loop. Execution of action is stopped."));
}

// The part jumps to itself, so without the guard the frame would not return. One log line shows
// that the run is ended at once and not caught again in a later frame.
TEST_F(ActionTest, ALoneGotoToPartOneIsStoppedByTheGuard) {
    const TTesObjRef action = MakeAction("Spin", {TPart{.command = ac::Goto, .i = 1, .altInt = 1}});
    StartAction(action);
    Frame();
    EXPECT_TRUE(GetRunningActions().empty());
    EXPECT_EQ(CountLogged("has executed more than 10000 action parts without a pause"), 1u);
}

// The 20000 disabled jumps are twice the guard's limit. Had they been counted, the run would have
// been stopped before its last part.
TEST_F(ActionTest, DisabledPartsAndHooksAreNotCounted) {
    std::vector<TPart> parts(20000, TPart{.command = ac::Goto, .i = 1, .altInt = 1, .disabled = true});
    parts.push_back(Mark("end"));
    StartAction(MakeAction("Long", parts));
    Frame();
    EXPECT_EQ(Marks(), "end");
    EXPECT_FALSE(Logged("endless loop"));
}

TEST_F(ActionTest, HooksTakeAPartOverOrLeaveItToItsBehaviour) {
    // Returning true takes the part over, and false leaves it to its normal behaviour. The counter
    // is 1, 2 and 3 for the three marks, so the first and third are taken and b runs.
    ASSERT_TRUE(RunLuaString("function takeOdd(part) hooked = (hooked or 0) + 1 return hooked % 2 == 1 end"));
    RegisterLuaActionPartHook(ac::ExecuteScript, "takeOdd");
    const TTesObjRef action = MakeAction("Hooked", {Mark("a"), Mark("b"), Mark("c")});
    StartAction(action);
    Frame();
    EXPECT_EQ(Marks(), "b") << "the hook took the first and the third";
    EXPECT_EQ(Eval("hooked"), "3");

    auto* hook = new actiontest::TestFunction;
    int seen = 0;
    // The callable gets the part as its first object, and setting result to true takes the part
    // over.
    hook->callWithObjects = [&seen](std::span<const TTesObjRef> objects, bool& result) {
        seen = objects.front().GetInt(xn::ActionPartCommand);
        result = true;
        return true;
    };
    RegisterScriptActionPartHook(ac::ExecuteScript, hook);
    // The registry holds its own reference, so the test gives up the one it got from new. From
    // here on the hook lives as long as it is registered.
    hook->Release();
    StartAction(action);
    Frame();
    EXPECT_EQ(seen, ac::ExecuteScript);
    // The second run adds no mark and leaves the Lua counter at 3: the compiled hook took all
    // three parts, so the Lua hook wasn't asked.
    EXPECT_EQ(Marks(), "b") << "the compiled hook runs before the Lua one";
    EXPECT_EQ(Eval("hooked"), "3");
}

TEST_F(ActionTest, AHookRegisteredAgainReplacesAndReleasesTheOneBefore) {
    struct Counted : actiontest::TestFunction {
        // The destructor writes through this pointer, so it has to be set before the object can be
        // released.
        bool* gone = nullptr;
        ~Counted() override { *gone = true; }
    };
    bool firstGone = false, secondGone = false;
    auto* first = new Counted;
    first->gone = &firstGone;
    auto* second = new Counted;
    second->gone = &secondGone;
    RegisterScriptActionPartHook(ac::ExecuteScript, first);
    // After this the registry's reference is the last one, so replacing the hook destroys the
    // object and sets firstGone.
    first->Release();
    RegisterScriptActionPartHook(ac::ExecuteScript, second);
    second->Release();
    EXPECT_TRUE(firstGone);
    EXPECT_FALSE(secondGone);
    EXPECT_EQ(FindScriptActionPartHook(ac::ExecuteScript), second);
    RegisterScriptActionPartHook(ac::ExecuteScript, nullptr); // the empty callable only unregisters
    EXPECT_TRUE(secondGone);
    EXPECT_EQ(FindScriptActionPartHook(ac::ExecuteScript), nullptr);
    EXPECT_FALSE(HasActionPartHooks());
}

// Pausing from within a part lets that part finish but holds back the next one in the same frame.
// After the resume the run goes on with b. If the pausing part ran again, it would pause the run
// once more and b would stay unmarked.
TEST_F(ActionTest, ARunPausedFromItsPartStopsRightAfterIt) {
    auto* pause = new actiontest::TestFunction;
    pause->callWithObjects = [](std::span<const TTesObjRef>, bool& result) {
        // The test has a single run, so the front of the list is the run executing this part.
        GetRunningActions().front()->SetPaused(true);
        result = false;
        return true;
    };
    RegisterScriptActionPart(1001, pause);
    pause->Release();
    const TTesObjRef action = MakeAction("Paused", {Mark("a"), TPart{.command = 1001}, Mark("b")});
    StartAction(action);
    Frame();
    EXPECT_EQ(Marks(), "a");
    GetRunningActions().front()->SetPaused(false);
    Frame();
    EXPECT_EQ(Marks(), "ab");
}

// A part that switches the game drops every run, its own too: that one
// stops after the part and is deleted afterwards.
TEST_F(ActionTest, ARunDroppedByItsOwnPartEndsAfterThePart) {
    // Its callable deletes all runs while the update loop is inside one of them. Destroying that
    // run on the spot would leave the loop working on freed memory, so it is kept until its loop
    // has returned.
    auto* drop = new actiontest::TestFunction;
    drop->callWithObjects = [](std::span<const TTesObjRef>, bool& result) {
        DeleteAllActions();
        result = false;
        return true;
    };
    RegisterScriptActionPart(1002, drop);
    drop->Release();
    StartAction(MakeAction("Other", {TPart{.command = ac::MakePause, .i = 1000}}));
    StartAction(MakeAction("Switch", {Mark("a"), TPart{.command = 1002}, Mark("b")}));
    // Frame would also delete the finished run. Updating alone lets the test see which run was
    // kept: "Other" is gone at once, "Switch" waits for the deletion step.
    UpdateActions(16, false);
    EXPECT_EQ(Marks(), "a");
    ASSERT_EQ(GetRunningActions().size(), 1u) << "only the run whose loop was on the stack is kept";
    DeleteFinishedActions();
    EXPECT_TRUE(GetRunningActions().empty());
}

TEST_F(ActionTest, AnOpenCutsceneIsClosedWhenItsRunEnds) {
    const TTesObjRef action = MakeAction("Scene", {Mark("a")});
    TGAction* run = StartAction(action);
    TTesObjRef game = Game();
    // The link and the two flags are set by hand to the state of a cutscene that was opened and
    // not closed. The end of the linked run has to undo all three, or the cursor and the
    // interfaces would stay hidden.
    game.SetLink(xn::GameCutsceneAction, run->GetActiveObject(), false);
    game.SetBool(xn::GameHideCursor, true, kSetQuiet);
    game.SetBool(xn::GameHideInterfaces, true, kSetQuiet);
    Frame();
    EXPECT_FALSE(game.GetBool(xn::GameHideCursor));
    EXPECT_FALSE(game.GetBool(xn::GameHideInterfaces));
    EXPECT_TRUE(game.GetLink(xn::GameCutsceneAction).IsEmpty());
    EXPECT_TRUE(Logged("A cutscene was started in action \"Scene\" (data id: " +
                       std::to_string(action.GetRef().objectId) + ") but was not terminated"));
}

TEST_F(ActionTest, SkippingACutsceneRunsItsRestWithoutWaiting) {
    const TTesObjRef action =
        MakeAction("Cut", {Mark("a"), TPart{.command = ac::MakePause, .i = 100000}, Mark("b")});
    TGAction* run = StartAction(action);
    Frame();
    Game().SetLink(xn::GameCutsceneAction, run->GetActiveObject(), false);
    // The rest of the run is executed inside this call: b is marked without another frame,
    // although the pause has nearly all of its 100000 ms left.
    SkipCutscene();
    EXPECT_EQ(Marks(), "ab");
    EXPECT_TRUE(Game().GetLink(xn::GameCutsceneAction).IsEmpty());
}

TEST_F(ActionTest, SkippingWithoutACutsceneOnlyClearsTheLink) {
    const TTesObjRef action = MakeAction("Wait", {TPart{.command = ac::MakePause, .i = 100000}, Mark("b")});
    StartAction(action);
    Frame();
    // The link names the action itself and not the run's active object, so no run matches it. The
    // run must keep waiting rather than be skipped by mistake.
    Game().SetLink(xn::GameCutsceneAction, action, false);
    SkipCutscene();
    EXPECT_EQ(Marks(), "");
    EXPECT_TRUE(IsActionRunning(action));
    EXPECT_TRUE(Game().GetLink(xn::GameCutsceneAction).IsEmpty());
}

TEST_F(ActionTest, ASavegameKeepsUnfinishedRunsAndTheirPause) {
    const TTesObjRef waiting = MakeAction("Waiting", {TPart{.command = ac::MakePause, .i = 1000}, Mark("w")});
    const TTesObjRef ended = MakeAction("Ended", {Mark("e")});
    TGAction* run = StartAction(waiting);
    Frame();
    // The frame before started the pause, so these 100 ms are its whole elapsed time, the number
    // expected in the saved field below.
    Frame(100);
    TGAction* done = StartAction(ended);
    // Zero milliseconds let the second action run to its end without adding time to the waiting
    // one.
    UpdateActions(0, false);
    run->Suspended = true;
    // The elapsed pause is kept in the run while it is going on and written to the object's field
    // here, so that the game data holds it. Finished runs still have their objects at this point;
    // they go with the deletion below.
    PrepareActionsForSave();
    EXPECT_EQ(run->GetInt(xn::ActionPauseTime), 100);
    EXPECT_FALSE(done->IsEmpty());
    DeleteFinishedActions();

    // A loaded savegame replaces the table: a copy of the waiting run's
    // object, and one whose action is gone.
    TTesObjRef saved = Root().CreateActiveObject(eActiveActions, waiting);
    for (int32_t field : {xn::ActionActionPartIndex, xn::ActionPauseTime})
        saved.SetInt(field, run->GetInt(field), kSetQuiet);
    // Marks the pause as already started. Otherwise the loaded run would have to begin its wait
    // anew.
    saved.SetBool(xn::ActionTimerStarted, true, kSetQuiet);
    // Loading replaces the table, so the object of the old run disappears. The old run itself is
    // still in the list and has to be dropped after loading.
    TTesObjRef(run->GetActiveObject()).DeleteObject();
    TTesObjRef orphan = Root().CreateActiveObject(eActiveActions, TTesObjRef());
    LoadRunningActions();
    EXPECT_TRUE(Logged("Failed to load action: \"\" (active id: " + std::to_string(orphan.GetRef().objectId) +
                       "). Could not find original action."));
    // The loaded run is the last in the list, behind the old one. Its elapsed time comes from the
    // saved field.
    TGAction* loaded = GetRunningActions().back().get();
    EXPECT_EQ(loaded->PauseElapsedMs, 100);
    Frame();
    ASSERT_EQ(GetRunningActions().size(), 1u);
    EXPECT_EQ(GetRunningActions().front().get(), loaded) << "the replaced run is deleted";
    EXPECT_TRUE(Logged("Action loaded: \"Waiting\""));
    // The restored 100 ms and these 1000 exceed the pause of 1000, so w follows the e set before
    // the save.
    Frame(1000);
    EXPECT_EQ(Marks(), "ew");
}

// The listing takes four lines for one run: the heading, the action with both ids, the current
// part and an empty line. Part numbers are counted from one, so the second of two reads 2/2.
TEST_F(ActionTest, TheConsoleListsEachRunWithItsCurrentPart) {
    std::vector<wxString> lines;
    DumpRunningActions(lines);
    EXPECT_EQ(lines, std::vector<wxString>{L"No actions running"});
    const TTesObjRef action = MakeAction("Listed", {Mark("a"), TPart{.command = ac::MakePause, .i = 100}});
    TGAction* run = StartAction(action);
    Frame();
    TObjectVector parts;
    action.GetLinkedObjects(xn::ActionActionParts, parts);
    // The part is renamed after the run has reached it, and the listing shows the new name.
    parts[1].SetName(TUtf8String::FromCStr("Rest"));
    // Lines are added to what the vector already holds, so the earlier message has to be removed
    // before the count is checked.
    lines.clear();
    DumpRunningActions(lines);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], wxString(L"Running Actions:"));
    EXPECT_EQ(lines[1], wxString::Format(L"Action \"Listed\" (active id: %d, data id: %d)",
                                         run->GetRef().objectId, action.GetRef().objectId));
    EXPECT_EQ(lines[2], wxString::Format(L"Current action part: \"Rest\" (id: %d, nr: 2/2)",
                                         parts[1].GetRef().objectId));
    EXPECT_EQ(lines[3], wxString());
}

TEST_F(ActionTest, LookupsFindRunsByActionNameAndId) {
    const TTesObjRef action = MakeAction("Found", {TPart{.command = ac::MakePause, .i = 100}});
    const TTesObjRef active = StartAction(action)->GetActiveObject();
    EXPECT_TRUE(GetActiveActionOf(action) == active);
    EXPECT_TRUE(FindActiveActionByName(L"Found") == active);
    EXPECT_TRUE(FindActiveActionById(active.GetRef().objectId) == active);
    EXPECT_TRUE(FindActiveActionByName(L"Missing").IsEmpty());
    // The vector starts with an unrelated object, which is gone afterwards: collecting replaces
    // the contents instead of adding to them.
    TObjectVector all{Game()};
    CollectActiveActions(all);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_TRUE(all.front() == active);
    EXPECT_TRUE(GetRunningActions().front()->IsActiveObject(active));
    // The action a run was started from is not its active object, and the two must not be confused
    // in comparisons.
    EXPECT_FALSE(GetRunningActions().front()->IsActiveObject(action));
}

TEST(ActionClicks, MouseCodesGiveTheirClickKinds) {
    // The position in the table is the mouse code, 0 to 18: code 2 gives kind 3, and codes 10 and
    // 11 both give 7. Codes without a click give 0, and so does -1, which lies outside the table.
    const int32_t expected[] = {0, 0, 3, 1, 1, 4, 0, 0, 2, 2, 7, 7, 8, 9, 0, 0, 0, 0, 0};
    for (int32_t code = 0; code < 19; ++code) {
        SCOPED_TRACE(code);
        EXPECT_EQ(ExecutionTypeForMouseCode(code), expected[code]);
    }
    EXPECT_EQ(ExecutionTypeForMouseCode(-1), 0);
}

} // namespace

namespace {

// A savegame may load another active-action object under the same table and
// id as a finished run's own: deleting the run leaves that object and the
// links to it alone.
TEST_F(ActionTest, DeletingARunLeavesALoadedObjectOfTheSameIdAlone) {
    const TTesObjRef action = MakeAction("Wait", {TPart{.command = ac::MakePause, .i = 100000}});
    TGAction* run = StartAction(action);
    ASSERT_NE(run, nullptr);
    const TTesObjRef own = run->GetActiveObject();
    ASSERT_TRUE(Root().RemoveObject(own));
    // The clone gets the table and id of the removed object but is a different object, so a lookup
    // by id can no longer tell which of the two the run owns.
    const TTesObjRef loaded = Root().CloneObjectWithId(own, false);
    ASSERT_FALSE(loaded.IsEmpty());
    Game().SetLink(xn::GameCutsceneAction, loaded, false);
    // The run is found through its action, so it can be stopped although its own object has been
    // removed from the game data.
    StopAction(action, true);
    DeleteFinishedActions();
    EXPECT_FALSE(IsActionRunning(action));
    // Both objects have the same id, so the pointer is compared to show that the lookup still
    // finds the loaded one.
    EXPECT_EQ(Root().FindObject(loaded.GetRef()), loaded.Get());
    EXPECT_EQ(Game().GetLink(xn::GameCutsceneAction), loaded) << "the link to the loaded object stays";
}

} // namespace
