// The built-in parts that run code: Lua from a script object or the part
// with currentAction set meanwhile, the Lua condition, the compiled IfOrlin
// and ExecOrlin functions (absent, failing, coroutines), CallExitAction and
// RunActionPart.

#include "game/actions/tests/ActionTestFixture.h"

namespace {

using actiontest::ActionTest;
using actiontest::Branches;
using actiontest::Mark;
using actiontest::TPart;

// Lua runs a "--" comment to the end of its line, so the text works only if the tags really become
// line breaks. Turned into spaces, they would leave "x = 1" followed by one long comment, with y
// and z never set; as line breaks they give z = 1 + 2 = 3.
TEST_F(ActionTest, ExecuteScriptTakesEachBreakTagForALineBreak) {
    StartAction(MakeAction("Lines", {TPart{.command = ac::ExecuteScript,
                                           .text = "x = 1 -- one<br/>y = 2 -- two<br/>z = x + y"}}));
    Frame();
    EXPECT_EQ(Eval("z"), "3");
}

TEST_F(ActionTest, CallScriptSeesItsRunAsCurrentActionOnlyWhileItRuns) {
    TTesObjRef script = playertest::MakeObject(Root(), eScripts, "Greeter");
    // The script copies currentAction into the global seen, which outlives the call and can be
    // compared after the frame.
    script.SetStringUtf8(xn::ScriptScript, TUtf8String::FromCStr("seen = currentAction"), kSetQuiet);
    // The second CallScript has no link and must be passed over. The long pause keeps the run
    // alive past the frame, so its active object can still be compared with what the script saw.
    const TTesObjRef action =
        MakeAction("Call", {TPart{.command = ac::CallScript, .link = script},
                            TPart{.command = ac::CallScript}, TPart{.command = ac::MakePause, .i = 1000}});
    const TTesObjRef active = StartAction(action)->GetActiveObject();
    Frame();
    EXPECT_TRUE(LuaObject("seen") == active);
    // Two empty references could also compare equal, so the check above proves something only if
    // the active object is not empty.
    EXPECT_FALSE(active.IsEmpty());
    EXPECT_TRUE(LuaObject("currentAction").IsEmpty());
    EXPECT_EQ(Eval("type(currentAction)"), "userdata") << "the empty object, not nil";
}

TEST_F(ActionTest, LuaErrorsAreLoggedAndTheActionGoesOn) {
    // The mark after the failing part shows that the error ends the Lua code but not the run.
    StartAction(
        MakeAction("Broken", {TPart{.command = ac::ExecuteScript, .text = "error('no luck')"}, Mark("a")}));
    Frame();
    EXPECT_EQ(Marks(), "a");
    EXPECT_TRUE(Logged("no luck"));
}

TEST_F(ActionTest, IfLuaBranchesOnTheBooleanItReturns) {
    struct Case {
        const char* code;
        const char* marks;
        bool complains;
    };
    // A boolean picks its own branch without a complaint. Another type, no return value at all and
    // code that does not compile each take the true branch and log one complaint. The third entry
    // reads as (currentAction ~= nil) and (1 == 2), a real boolean false.
    const Case cases[] = {{"return true", "t", false},
                          {"return false", "f", false},
                          {"return currentAction ~= nil and 1 == 2", "f", false},
                          {"return 1", "t", true},
                          {"x = 1", "t", true},
                          {"return (", "t", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The Lua state lives on through the loop, so the marks of the previous case have to go
        // first.
        ASSERT_TRUE(RunLuaString("marks = ''"));
        // The log also keeps the messages of earlier cases, so each case is judged by how far the
        // count grows: by one if it complains, otherwise by nothing.
        const size_t complaints = CountLogged("must return a boolean");
        StartAction(MakeAction("If", Branches(TPart{.command = ac::IfLua, .text = c.code})));
        Frame();
        EXPECT_EQ(Marks(), c.marks);
        EXPECT_EQ(CountLogged("must return a boolean") - complaints, c.complains ? 1u : 0u);
    }
    // The message quotes the code of the part, which lets an author find it.
    EXPECT_TRUE(Logged("Action part 'return 1' must return a boolean"));
    EXPECT_TRUE(LuaObject("currentAction").IsEmpty());
}

TEST_F(ActionTest, IfOrlinCountsAsTrueWithoutCodeAndAsFalseOnAScriptError) {
    struct Case {
        const char* name;
        // called is what the compiled function returns, whether it ran without a script error;
        // result is the value it hands back through its reference. Without a function neither is
        // used.
        bool hasFunction, called;
        int64_t result;
        const char* marks;
    };
    // The 7 shows that a result need not be 1 to count as true. The script error hands back 1 and
    // still expects "f": the failed call decides, not the value left in result.
    const Case cases[] = {{"no function", false, true, 0, "t"},
                          {"true", true, true, 7, "t"},
                          {"false", true, true, 0, "f"},
                          {"script error", true, false, 1, "f"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(RunLuaString("marks = ''"));
        const TTesObjRef action = MakeAction("If", Branches(TPart{.command = ac::IfOrlin}));
        if (c.hasFunction) {
            TObjectVector parts;
            action.GetLinkedObjects(xn::ActionActionParts, parts);
            // The case is captured by value, so the stored function does not depend on the loop's
            // reference.
            PartFunction(parts.front())->call = [c](int64_t& result) {
                result = c.result;
                return c.called;
            };
        }
        StartAction(action);
        Frame();
        EXPECT_EQ(Marks(), c.marks);
    }
}

TEST_F(ActionTest, AnExecOrlinCoroutineThatYieldsTwiceWaitsTwoFrames) {
    const TTesObjRef action = MakeAction("Co", {TPart{.command = ac::ExecOrlin}, Mark("a")});
    TObjectVector parts;
    action.GetLinkedObjects(xn::ActionActionParts, parts);
    actiontest::TestFunction* function = PartFunction(parts.front());
    // With two steps the coroutine is still suspended after the first and the second frame. It
    // ends in the third, and the run goes on to the mark in that same frame.
    function->coroutineSteps = 2;
    TGAction* run = StartAction(action);
    Frame();
    // Between frames the run itself holds the suspended coroutine; a null here would mean that it
    // had finished or was never kept.
    EXPECT_NE(run->ScriptCoroutine, nullptr);
    Frame();
    EXPECT_EQ(Marks(), "");
    Frame();
    EXPECT_EQ(Marks(), "a");
    // Later frames resume the coroutine and do not call the function again, so the count stays at
    // 1 over three frames.
    EXPECT_EQ(function->calls, 1) << "started once";
}

TEST_F(ActionTest, ExecOrlinCallsAPlainFunctionOnceAndPassesOverAMissingOne) {
    const TTesObjRef action =
        MakeAction("Plain", {TPart{.command = ac::ExecOrlin}, TPart{.command = ac::ExecOrlin}, Mark("a")});
    TObjectVector parts;
    action.GetLinkedObjects(xn::ActionActionParts, parts);
    // The first part alone gets a function. The second ExecOrlin stays without one, and the mark
    // behind it shows that the run passes over it in the same frame.
    actiontest::TestFunction* function = PartFunction(parts.front());
    StartAction(action);
    Frame();
    EXPECT_EQ(function->calls, 1);
    EXPECT_EQ(Marks(), "a");
}

TEST_F(ActionTest, ADroppedRunReleasesItsCoroutine) {
    const TTesObjRef action = MakeAction("Co", {TPart{.command = ac::ExecOrlin}});
    TObjectVector parts;
    action.GetLinkedObjects(xn::ActionActionParts, parts);
    // A hundred steps are far more than the one frame run here, so the coroutine is still
    // suspended when its run is deleted.
    PartFunction(parts.front())->coroutineSteps = 100;
    StartAction(action);
    Frame();
    DeleteAllActions(); // the sanitizer reports the coroutine if it leaks
    EXPECT_TRUE(GetRunningActions().empty());
}

TEST_F(ActionTest, CallExitActionWithWaitingWaitsForTheCalledRun) {
    // The caller executes the called run at once as well: its pause counts
    // the first frame twice and ends in the third.
    const TTesObjRef called = MakeAction("Called", {TPart{.command = ac::MakePause, .i = 40}, Mark("c")});
    // Here altInt2 = 1 makes the caller wait for the run it calls, so "a" may come only after "c".
    const TTesObjRef caller =
        MakeAction("Caller", {TPart{.command = ac::CallExitAction, .altInt2 = 1, .link = called}, Mark("a")});
    // The called action starts first, so that the caller meets a run already under way and has to
    // wait for that one.
    StartAction(called);
    StartAction(caller);
    Frame();
    Frame();
    EXPECT_EQ(Marks(), "");
    EXPECT_TRUE(IsActionRunning(caller)) << "it waits for the run that was already under way";
    Frame();
    EXPECT_EQ(Marks(), "ca");
}

TEST_F(ActionTest, CallExitActionOnARunEndingAtOnceDoesNotWait) {
    const TTesObjRef called = MakeAction("Called", {Mark("c")});
    const TTesObjRef caller =
        MakeAction("Caller", {TPart{.command = ac::CallExitAction, .altInt2 = 1, .link = called}, Mark("a")});
    // The result rests on this setting: the called run executes inside the caller's part and is
    // over when the part looks at it, so nothing is left to wait for and both marks fall in one
    // frame.
    ASSERT_TRUE(Game().GetBool(xn::GameExecuteCalledActionImmediately));
    StartAction(caller);
    Frame();
    EXPECT_EQ(Marks(), "ca");
}

TEST_F(ActionTest, CallExitActionStartsLaterOrAtOnceOrStops) {
    const TTesObjRef called =
        MakeAction("Called", {Mark("c"), TPart{.command = ac::MakePause, .i = 1000}, Mark("d")});
    // With the setting off the called run is only started, and the caller goes on to its own mark
    // first: "a", then "c".
    Game().SetBool(xn::GameExecuteCalledActionImmediately, false, kSetQuiet);
    StartAction(MakeAction("Later", {TPart{.command = ac::CallExitAction, .link = called}, Mark("a")}));
    Frame();
    EXPECT_EQ(Marks(), "ac") << "stepped after its caller in the same update";
    // Here i = 1 stops the linked action instead of starting it. The run it stops is the one left
    // in its long pause by the step before, which is also why "d" is never marked.
    StartAction(MakeAction("Stop", {TPart{.command = ac::CallExitAction, .i = 1, .link = called}}));
    Frame();
    EXPECT_FALSE(IsActionRunning(called));
    Game().SetBool(xn::GameExecuteCalledActionImmediately, true, kSetQuiet);
    ASSERT_TRUE(RunLuaString("marks = ''"));
    // The same parts as in "Later", but with the setting on the called run reaches its pause
    // before the caller's next part, which turns "ac" into "ca".
    StartAction(MakeAction("Now", {TPart{.command = ac::CallExitAction, .link = called}, Mark("a")}));
    Frame();
    EXPECT_EQ(Marks(), "ca");
}

// A run that stops itself and then starts its action at once gets itself
// back (its loop is on the stack), not a new run that would do the same.
TEST_F(ActionTest, ARunStartingItsOwnActionFromItsLoopGetsItselfBack) {
    // The parts link to the action itself, so it has to exist before they can be added.
    const TTesObjRef action = MakeAction("Self", {});
    AddPart(action, TPart{.command = ac::CallExitAction, .i = 1, .link = action});
    AddPart(action, TPart{.command = ac::CallExitAction, .link = action});
    AddPart(action, Mark("a"));
    StartAction(action);
    Frame();
    EXPECT_EQ(Marks(), "a");
    EXPECT_TRUE(GetRunningActions().empty());
}

// A caller that keeps executing other runs at once counts their parts: the
// loop guard stops it within the frame, however the called runs end.
TEST_F(ActionTest, ACallerLoopingOverCalledRunsIsStoppedByTheGuard) {
    struct Case {
        const char* name;
        TPart called;
    };
    // The first called run jumps to its own only part for ever; the second ends at once but is
    // started anew on each round of the caller's Goto. A guard that counted the caller's parts per
    // called run would miss one or the other.
    const Case cases[] = {{"a called endless loop", TPart{.command = ac::Goto, .i = 1, .altInt = 1}},
                          {"a called run that ends at once", TPart{.command = ac::CommentAp}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TTesObjRef called = MakeAction("Called", {c.called});
        const TTesObjRef caller = MakeAction("Caller", {TPart{.command = ac::CallExitAction, .link = called},
                                                        TPart{.command = ac::Goto, .i = 1, .altInt = 1}});
        StartAction(caller);
        Frame();
        EXPECT_TRUE(GetRunningActions().empty());
        EXPECT_TRUE(Logged("Action \"Caller\" (active id: "));
    }
}

TEST_F(ActionTest, RunActionPartActsOnTheCurrentRun) {
    // This action is never started; it only lends its part. It has a single part itself, so the
    // target 4 makes sense only in the running action, where parts count from 1 and the fourth is
    // Mark("c"). Mark("b") is jumped over.
    const TTesObjRef helpers = MakeAction("Helpers", {TPart{.command = ac::Goto, .i = 1, .altInt = 4}});
    TObjectVector parts;
    helpers.GetLinkedObjects(xn::ActionActionParts, parts);
    StartAction(MakeAction("Run", {Mark("a"), TPart{.command = ac::RunActionPart, .link = parts.front()},
                                   Mark("b"), Mark("c")}));
    Frame();
    EXPECT_EQ(Marks(), "ac") << "the Goto jumped within the running action's parts";
}

TEST_F(ActionTest, RunActionPartChainsBackToThemselvesEndWithAnError) {
    const TTesObjRef action = MakeAction("Loop", {TPart{.command = ac::RunActionPart}, Mark("a")});
    TObjectVector parts;
    action.GetLinkedObjects(xn::ActionActionParts, parts);
    // The part can link to itself only once it exists. Following the link would never end, so the
    // chain is cut after 32 parts, and the run goes on with the mark.
    TTesObjRef(parts.front()).SetLink(xn::ActionPartLink, parts.front(), false);
    StartAction(action);
    Frame();
    EXPECT_EQ(Marks(), "a");
    // Exactly one message: the whole chain is reported once, not once for each link followed.
    EXPECT_EQ(CountLogged("leads through more than 32 linked parts; it is passed over"), 1u);
}

} // namespace
