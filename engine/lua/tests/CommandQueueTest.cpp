// The undo queue with its group marks, command strings and the command entry.
#include <gtest/gtest.h>

#include "CommandTestSupport.h"
#include "lua/CommandArgType.h"
#include "lua/CommandSystem.h"
#include "platform/tests/LogCapture.h"

namespace {

using Lines = std::vector<std::string>;

// Every test drives real Lua text through ExecuteCommandString into a fresh queue of CmdStep
// commands, then compares the journal those commands write with the expected order of runs, undos
// and discards. The journal, the failing set and the last result are statics that outlive a test,
// so SetUp and TearDown have to reset them.
class CommandQueueTest : public LuaTest {
protected:
    // The base class goes first because the registrations need its Lua state in L. The journal is
    // cleared last, so a test starts with an empty one whatever the steps above wrote.
    void SetUp() override {
        LuaTest::SetUp();
        auto step = std::make_unique<TCommandSyntax>();
        // The one string argument is mandatory. Tests rely on this: step() without it is their way
        // to make a command fail before it reaches the queue.
        step->AddArgument(kScriptString, true);
        RegisterTestCommand(L, "step", StepEntry, std::move(step));
        RegisterTestCommand(L, "hooked", HookedEntry, std::make_unique<TCommandSyntax>());
        SetCommandQueue(std::make_unique<TCommandQueue>());
        Journal().clear();
    }
    void TearDown() override {
        SetCommandQueue(nullptr);
        LastCommandResult().Clear();
        // An entry left in this static set would make a step of the same name fail in a later
        // test.
        CmdStep::Failing().clear();
        LuaTest::TearDown();
    }
    // Use this only while a queue is set: CommandQueue() is null after ShutdownCommandSystem, and
    // this dereferences it unchecked.
    TCommandQueue& Queue() { return *CommandQueue(); }
    // The name goes between single quotes as it is, so it must hold no quote or backslash.
    // QuotedValuesStayOneString covers those through QuoteLuaString.
    bool Execute(const std::string& name, int32_t mark = kMarkNone) {
        return ExecuteCommandString(wxString::FromCStr(("step('" + name + "')").c_str()), nullptr, mark, L"");
    }
    // Walks up to Count(), not to the current index, so undone commands still waiting for a redo
    // are listed too. The cast holds only while every queued command is a CmdStep.
    std::string Names() {
        std::string names;
        for (size_t i = 0; i < Queue().Count(); ++i)
            names += static_cast<CmdStep*>(Queue().CommandAt(i))->Name();
        return names;
    }
};

TEST_F(CommandQueueTest, ANewCommandDropsTheUndoneOnesLastFirst) {
    for (const char* name : {"A", "B", "C"})
        ASSERT_TRUE(Execute(name));
    EXPECT_TRUE(Queue().Undo());
    EXPECT_TRUE(Queue().Undo());
    Journal().clear();
    ASSERT_TRUE(Execute("D"));
    // The new command runs before the undone tail is dropped. Two undos took the position from 2
    // to 0; D then lands at index 1, right behind A.
    EXPECT_EQ(Journal(), (Lines{"do D", "discard C", "discard B"}));
    EXPECT_EQ(Names(), "AD");
    EXPECT_EQ(Queue().CurrentIndex(), 1);
}

TEST_F(CommandQueueTest, AGroupIsUndoneAndRedoneAsOneStep) {
    ASSERT_TRUE(Execute("A", kMarkGroupStart));
    ASSERT_TRUE(Execute("B", kMarkNone));
    ASSERT_TRUE(Execute("C", kMarkGroupEnd));
    Journal().clear();
    EXPECT_TRUE(Queue().Undo());
    // -1 is the position before the first command, with nothing done.
    EXPECT_EQ(Queue().CurrentIndex(), -1);
    EXPECT_EQ(Journal(), (Lines{"undo C", "undo B", "undo A"}));
    Journal().clear();
    EXPECT_TRUE(Queue().Redo());
    EXPECT_EQ(Queue().CurrentIndex(), 2);
    EXPECT_EQ(Journal(), (Lines{"do A", "do B", "do C"}));
    LogCapture log;
    EXPECT_FALSE(Queue().Redo());
    EXPECT_NE(log.Text().find("No command to redo in queue."), std::string::npos);
}

// A group done across the save (a typed entry that went on after Ctrl+S)
// was undone past the saved state, and the title's "*" stayed: the saved
// position ends a step, the rest of the group is one more.
TEST_F(CommandQueueTest, TheSavedPositionEndsAStepInsideAGroup) {
    // Each inner list is the journal of one Undo or Redo call, so the number of lists is the
    // number of steps the group splits into.
    struct Case {
        int32_t savedAfter; // -1: before the group
        std::vector<Lines> undos, redos;
        int reported; // arrivals at the saved state
    };
    // Take the save after A, position 0. The first undo takes back C and B and stops at 0, the
    // second takes back A, and the first redo does A and stops at 0 again: two arrivals. With the
    // save after C, the undo only leaves position 2 and the redo returns to it: one arrival.
    const Case cases[] = {
        {-1, {{"undo C", "undo B", "undo A"}}, {{"do A", "do B", "do C"}}, 1},
        {0, {{"undo C", "undo B"}, {"undo A"}}, {{"do A"}, {"do B", "do C"}}, 2},
        {1, {{"undo C"}, {"undo B", "undo A"}}, {{"do A", "do B"}, {"do C"}}, 2},
        {2, {{"undo C", "undo B", "undo A"}}, {{"do A", "do B", "do C"}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("saved after " + std::to_string(c.savedAfter));
        Queue().Clear();
        int reported = 0;
        // The hook holds a reference to this iteration's counter, so it is detached again before
        // the counter goes out of scope.
        Queue().SetSavedStateHook([&] { ++reported; });
        // Marking while the queue is empty makes -1 the saved position.
        if (c.savedAfter < 0) Queue().MarkSaved();
        const std::pair<const char*, int32_t> steps[] = {{"A", kMarkGroupStart}, {"B", kMarkNone}, {"C", kMarkGroupEnd}};
        for (int32_t i = 0; i < 3; ++i) {
            ASSERT_TRUE(Execute(steps[i].first, steps[i].second));
            if (i == c.savedAfter) Queue().MarkSaved();
        }
        for (const Lines& undo : c.undos) {
            Journal().clear();
            ASSERT_TRUE(Queue().Undo());
            EXPECT_EQ(Journal(), undo);
        }
        EXPECT_EQ(Queue().CurrentIndex(), -1);
        for (const Lines& redo : c.redos) {
            Journal().clear();
            ASSERT_TRUE(Queue().Redo());
            EXPECT_EQ(Journal(), redo);
        }
        EXPECT_EQ(Queue().CurrentIndex(), 2);
        // Only moves made by Undo and Redo are counted. MarkSaved does not call the hook itself,
        // or the last case would give 2.
        EXPECT_EQ(reported, c.reported);
        Queue().SetSavedStateHook(nullptr);
    }
}

// A step that fails part way is taken back: the position stays, and the
// commands of the group that had been undone (or redone) are put back, so a
// later undo or redo starts from data that matches the position.
TEST_F(CommandQueueTest, AFailedUndoOrRedoKeepsThePositionAndTheData) {
    ASSERT_TRUE(Execute("A", kMarkGroupStart));
    ASSERT_TRUE(Execute("B"));
    ASSERT_TRUE(Execute("C", kMarkGroupEnd));
    ASSERT_TRUE(Execute("D"));
    // The cases run in this order on one queue, and "before" never rises from one to the next,
    // since the loop below can only move down by undoing.
    struct Case {
        const char* failing;
        bool undo;
        int32_t before;
        Lines journal;
    } cases[] = {
        {"undo D", true, 3, {}},
        {"undo A", true, 2, {"undo C", "undo B", "do B", "do C"}},
        {"do D", false, 2, {}},
        {"do C", false, -1, {"do A", "do B", "undo B", "undo A"}},
    };
    for (const Case& test : cases) {
        // Moves to the start position while nothing is set to fail. Before the last case a single
        // undo takes the whole group, from 2 to -1.
        while (Queue().CurrentIndex() > test.before)
            ASSERT_TRUE(Queue().Undo());
        CmdStep::Failing() = {test.failing};
        Journal().clear();
        EXPECT_FALSE(test.undo ? Queue().Undo() : Queue().Redo()) << test.failing;
        EXPECT_EQ(Queue().CurrentIndex(), test.before) << test.failing;
        // A failing call writes no line of its own. For "undo A" the journal shows C and B undone,
        // then B and C done again in the opposite order.
        EXPECT_EQ(Journal(), test.journal) << test.failing;
        CmdStep::Failing().clear();
    }
    // With the failure gone, the same redo that just failed now takes the whole group. D stays
    // undone at index 3.
    EXPECT_TRUE(Queue().Redo());
    EXPECT_EQ(Queue().CurrentIndex(), 2);
}

TEST_F(CommandQueueTest, NothingToUndoIsSaid) {
    LogCapture log;
    EXPECT_FALSE(Queue().Undo());
    EXPECT_NE(log.Text().find("No command to undo in queue."), std::string::npos);
}

TEST_F(CommandQueueTest, ClosingAGroup) {
    // A group of one command is no group.
    ASSERT_TRUE(Execute("A", kMarkGroupStart));
    // The current command is the start mark itself, so the mark is removed instead of being paired
    // with an end.
    CloseCommandGroup();
    EXPECT_EQ(Queue().CommandAt(0)->Mark(), kMarkNone);
    // A started group ends at the current command.
    ASSERT_TRUE(Execute("B", kMarkGroupStart));
    ASSERT_TRUE(Execute("C"));
    EXPECT_EQ(Queue().FindOpenGroup(), Queue().CommandAt(1));
    CloseCommandGroup();
    EXPECT_EQ(Queue().CommandAt(2)->Mark(), kMarkGroupEnd);
    EXPECT_EQ(Queue().FindOpenGroup(), nullptr);
    // The first command of the next change failed: the earlier group's end
    // comes first, so nothing is joined.
    LogCapture log;
    // The failed call queues nothing, and its start mark goes to no other command. D therefore
    // becomes a plain command at index 3, and closing must not reach back past C's end mark.
    EXPECT_FALSE(ExecuteCommandString(L"step()", nullptr, kMarkGroupStart, L""));
    ASSERT_TRUE(Execute("D"));
    CloseCommandGroup();
    EXPECT_EQ(Queue().CommandAt(3)->Mark(), kMarkNone);
    Journal().clear();
    EXPECT_TRUE(Queue().Undo());
    EXPECT_EQ(Journal(), (Lines{"undo D"}));
}

// A change whose closing step fails (a rename to the name it has) still
// ends its group: the next change is an undo step of its own.
TEST_F(CommandQueueTest, AFailedClosingStepStillEndsItsGroup) {
    ASSERT_TRUE(Execute("A", kMarkGroupStart));
    ASSERT_TRUE(Execute("B"));
    LogCapture log;
    // The string carrying the end mark fails, so the group is closed at B, the last command that
    // did run.
    EXPECT_FALSE(ExecuteCommandString(L"step()", nullptr, kMarkGroupEnd, L""));
    EXPECT_EQ(Queue().FindOpenGroup(), nullptr);
    ASSERT_TRUE(Execute("C"));
    Journal().clear();
    EXPECT_TRUE(Queue().Undo());
    EXPECT_EQ(Journal(), (Lines{"undo C"}));
    EXPECT_TRUE(Queue().Undo());
    // The journal was not cleared in between: the second undo added B and A as one step.
    EXPECT_EQ(Journal(), (Lines{"undo C", "undo B", "undo A"}));
}

TEST_F(CommandQueueTest, RemovingMovesTheCurrentIndexOnlyFromBelow) {
    for (const char* name : {"A", "B", "C", "D"})
        ASSERT_TRUE(Execute(name));
    Queue().Undo();
    EXPECT_EQ(Queue().CurrentIndex(), 2);
    // D lies above the position and goes without moving it. Removing A from below shifts B and C
    // down, so the index drops from 2 to 1 and still names C.
    EXPECT_TRUE(Queue().Remove(3));
    EXPECT_EQ(Queue().CurrentIndex(), 2);
    EXPECT_TRUE(Queue().Remove(0));
    EXPECT_EQ(Queue().CurrentIndex(), 1);
    EXPECT_EQ(Names(), "BC");
    // Two commands are left, so index 2 is out of range; the refused call discards nothing.
    EXPECT_FALSE(Queue().Remove(2));
    EXPECT_EQ(Journal().back(), "discard A");
}

TEST_F(CommandQueueTest, AtGivesTheCommandStringOrNA) {
    ASSERT_TRUE(ExecuteCommandString(L"step('A')", nullptr, kMarkNone, L"caption"));
    EXPECT_EQ(Queue().At(0), wxString(L"step('A')"));
    EXPECT_EQ(Queue().CommandAt(0)->CallerCaption(), wxString(L"caption"));
    LogCapture log;
    EXPECT_EQ(Queue().At(-1), wxString(L"NA"));
    EXPECT_EQ(Queue().At(1), wxString(L"NA"));
    EXPECT_NE(log.Text().find("Command-queue index out of bounds"), std::string::npos);
}

TEST_F(CommandQueueTest, AFailingCommandStringLeavesTheQueue) {
    ASSERT_TRUE(Execute("A"));
    // The first text does not compile, the second compiles and raises an error while running. In
    // neither case may the start mark fall on A, which was queued before.
    for (const char* text : {"step('B'", "error('stop')"}) {
        LogCapture log;
        EXPECT_FALSE(ExecuteCommandString(wxString::FromCStr(text), nullptr, kMarkGroupStart, L""));
        EXPECT_NE(log.Text().find(std::string("Command string: ") + text), std::string::npos) << log.Text();
        EXPECT_EQ(Names(), "A");
        EXPECT_EQ(Queue().CommandAt(0)->Mark(), kMarkNone);
    }
    // Error messages must not be left on the Lua stack.
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(CommandQueueTest, OnlyTheLastCommandOfAStringIsMarked) {
    TScriptValue* result = nullptr;
    // The caller gets the address of the shared last result, so the next command overwrites what
    // it points to. Here step('B') has already replaced the value of step('A').
    ASSERT_TRUE(ExecuteCommandString(L"step('A') step('B')", &result, kMarkGroupEnd, L"two"));
    EXPECT_EQ(Queue().CommandAt(0)->Mark(), kMarkNone);
    EXPECT_TRUE(Queue().CommandAt(0)->CommandString().IsEmpty());
    EXPECT_EQ(Queue().CommandAt(1)->Mark(), kMarkGroupEnd);
    EXPECT_EQ(Queue().CommandAt(1)->CommandString(), wxString(L"step('A') step('B')"));
    ASSERT_EQ(result, &LastCommandResult());
    EXPECT_EQ(result->GetString(), wxString(L"B"));
}

TEST_F(CommandQueueTest, ACommandStringLoadsSourceOnly) {
    // string.dump yields a precompiled chunk. Were it accepted, step('X') would run and be queued.
    ASSERT_EQ(Run("dumped = string.dump(function() step('X') end)"), "");
    lua_getglobal(L, "dumped");
    size_t length = 0;
    const char* bytes = lua_tolstring(L, -1, &length);
    // The length is passed along because a dump can hold zero bytes. The conversion comes before
    // the pop, as the bytes belong to the Lua string.
    wxString binary = wxString::FromUtf8(bytes, length);
    lua_pop(L, 1);
    LogCapture log;
    EXPECT_FALSE(ExecuteCommandString(binary, nullptr, kMarkNone, L""));
    EXPECT_EQ(Queue().Count(), 0u);
}

// Values put into a command text through the quoting helper stay one string,
// whatever they hold: a quote never ends the literal and runs the rest.
TEST_F(CommandQueueTest, QuotedValuesStayOneString) {
    // Unescaped, the second value would close the literal and call os.exit(1), ending the test
    // process. The control characters followed by a digit check decimal escapes: "\7" written
    // short before a "7" would be read as "\77", the letter M.
    const wchar_t* values[] = {
        L"plain",         L"it's') os.exit(1) --",   L"a \"double\" quote",
        L"back\\slash\\", L"new\nline\r\n",          L"bell\a7 esc\0331",
        L"]] ]==] [[",    L"\u00e9\u4e2d\U0001F600", L"",
    };
    for (const wchar_t* value : values) {
        wxString text = L"step(" + QuoteLuaString(value) + L")";
        ASSERT_TRUE(ExecuteCommandString(text, nullptr, kMarkNone, L"")) << text.ToUtf8();
        // step returns its argument as the result, so this compares the value after a full trip
        // through the Lua parser.
        EXPECT_EQ(LastCommandResult().GetString().ToUtf8(), wxString(value).ToUtf8()) << text.ToUtf8();
    }
    EXPECT_EQ(Queue().Count(), std::size(values));
}

TEST_F(CommandQueueTest, APlayerCommandIsDeletedAndItsResultStays) {
    auto syntax = std::make_unique<TCommandSyntax>();
    syntax->AddArgument(kScriptInt, true);
    RegisterTestCommand(L, "record", RecordEntry, std::move(syntax));
    ASSERT_EQ(Run("result = getTime()"), "");
    EXPECT_EQ(Queue().Count(), 0u);
    EXPECT_EQ(LastCommandResult().Kind(), kScriptInt);
    // A command without a result gives no value, not the last one's.
    EXPECT_EQ(Eval("select('#', record(1))"), "0");
    EXPECT_EQ(LastCommandResult().Kind(), kScriptNone);
}

// The outer command returns its own result, not the count of the command its
// hook ran in between.
TEST_F(CommandQueueTest, ACommandKeepsItsOwnResultCountAcrossAHook) {
    ASSERT_EQ(Run("function inner() step('in') end"), "");
    // inner calls step, which pushes a result of its own while hooked is still running. That push
    // must not be added to what hooked returns.
    EXPECT_EQ(Eval("select('#', hooked())"), "1");
    EXPECT_EQ(Eval("hooked()"), "42");
    ASSERT_EQ(Run("function inner() getObject('(-1,-1)') end"), "");
    EXPECT_EQ(Eval("select('#', hooked())"), "1");
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(CommandQueueTest, ACommandWithoutSyntaxIsLoggedAndDoesNothing) {
    // Sets only the global and goes round RegisterTestCommand, so the name has no syntax on file.
    // The call raises no Lua error; the log is the only sign.
    lua_pushcfunction(L, RecordEntry);
    lua_setglobal(L, "record");
    LogCapture log;
    EXPECT_EQ(Run("record(1)"), "");
    EXPECT_NE(log.Text().find("No syntax defined for command record"), std::string::npos);
}

TEST_F(CommandQueueTest, ShutdownDiscardsEveryCommandLastFirst) {
    for (const char* name : {"A", "B"})
        ASSERT_TRUE(Execute(name));
    Journal().clear();
    ShutdownCommandSystem();
    EXPECT_EQ(Journal(), (Lines{"discard B", "discard A"}));
    EXPECT_EQ(CommandQueue(), nullptr);
    EXPECT_EQ(EngineLuaState(), nullptr);
    EXPECT_EQ(FindCommandSyntax("getTime"), nullptr);
    // TearDown still needs a running system, so it is started again. L must be fetched anew, as
    // the state it pointed to is gone after the shutdown.
    ASSERT_TRUE(InitCommandSystem(&root, L"", L""));
    L = EngineLuaState();
    EXPECT_NE(CommandQueue(), nullptr);
    EXPECT_NE(FindCommandSyntax("getTime"), nullptr);
}

} // namespace
