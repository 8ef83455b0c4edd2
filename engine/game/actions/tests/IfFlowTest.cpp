// The If/Else flow of the step loop and the registered-part path: blocks
// with Else and ElseIf, nested blocks, disabled parts inside a walk, the If
// part whose AltInt2 is a width, registered Lua and compiled parts, ids
// nobody registered, and what a part tells of itself when its link names a
// missing object.

#include "game/actions/tests/ActionTestFixture.h"
#include "lua/ObjectReferences.h"

#include <sstream>

namespace {

using actiontest::ActionTest;
using actiontest::Mark;
using actiontest::TPart;

class IfFlow : public ActionTest {
protected:
    // "T"/"F" an If that is true/false, "eT"/"eF" an ElseIf, "E" Else, "N"
    // Endif, "A" an IfCharacterIsAlignedTo whose width is 1 (and that is
    // true), "-E" a disabled Else; anything else marks itself.
    std::vector<TPart> Parse(const std::string& flow) {
        const TTesObjRef one = MakeValue("One", 1);
        std::vector<TPart> parts;
        std::istringstream tokens(flow);
        for (std::string token; tokens >> token;) {
            if (token == "T" || token == "F" || token == "eT" || token == "eF")
                parts.push_back(TPart{.command = ac::IfValue,
                                      .i = 0,
                                      .altInt = token.back() == 'T' ? 1 : 0,
                                      .altInt2 = token[0] == 'e' ? 1 : 0,
                                      .link = one});
            else if (token == "E")
                parts.push_back(TPart{.command = ac::Else});
            else if (token == "-E")
                parts.push_back(TPart{.command = ac::Else, .disabled = true});
            else if (token == "N")
                parts.push_back(TPart{.command = ac::Endif});
            else if (token == "A")
                parts.push_back(TPart{.command = ac::IfCharacterIsAlignedTo, .altInt = 2, .altInt2 = 1});
            else
                parts.push_back(Mark(token));
        }
        return parts;
    }
};

TEST_F(IfFlow, BranchesRunAsTheirConditionsSay) {
    struct Case {
        const char* flow;
        const char* marks;
    };
    const Case cases[] = {
        {"T a E b N c", "ac"},
        {"F a E b N c", "bc"},
        {"F a eT b E c N d", "bd"},
        {"F a eF b E c N d", "cd"},
        {"T a eT b E c N d", "ad"},
        {"F a eF b eT c N d", "cd"},
        {"T T x E y N z E w N e", "xze"},
        {"T F x E y N z E w N e", "yze"},
        {"F T x E y N z E w N e", "we"},
        {"F a -E b N c", "c"},
        {"E a N b", "b"},
        {"T a A b N N c", "abc"},
        {"F a A b N E c N d", "cd"},
        {"F a", ""},
        {"T a E b", "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flow);
        ASSERT_TRUE(RunLuaString("marks = ''"));
        const TTesObjRef action = MakeAction("Flow", Parse(c.flow));
        StartAction(action);
        Frame();
        EXPECT_EQ(Marks(), c.marks);
        EXPECT_FALSE(IsActionRunning(action));
    }
}

TEST_F(ActionTest, AnIdNobodyRegisteredIsLoggedAtEachExecution) {
    const TTesObjRef action = MakeAction("Odd", {TPart{.command = 7}, Mark("a"), TPart{.command = 1500}});
    StartAction(action);
    Frame();
    StartAction(action);
    Frame();
    EXPECT_EQ(Marks(), "aa");
    EXPECT_EQ(CountLogged("no plugin registered action part 7\n"), 2u);
    EXPECT_EQ(CountLogged("no plugin registered action part 1500\n"), 2u);
}

// A pause whose length comes from a value that is gone waits its own number
// of milliseconds instead, reading the link every frame; the link is logged
// once per run, naming the part and what it names.
TEST_F(ActionTest, ALinkToAMissingObjectIsLoggedOncePerRun) {
    const TTesObjRef action = MakeAction("Wait", {});
    const TTesObjRef pause = AddPart(action, TPart{.command = ac::MakePause, .i = 50});
    AddPart(action, Mark("a"));
    constexpr int32_t kGone = 99;
    ASSERT_TRUE(pause.Get()->SetLinkFieldEx(xn::ActionPartLink, TObjectId(kGone, eValues), false));
    const std::string line = "ActionParts " + FormatIdPairUtf8(pause.GetRef()) + " of Actions[Wait] " +
                             FormatIdPairUtf8(action.GetRef()) +
                             ": ActionPartLink names object 99 of table Values (" + std::to_string(eValues) +
                             "), which the game does not have";
    for (int run = 1; run <= 2; ++run) {
        StartAction(action);
        EXPECT_GT(FramesUntilDone(action), 2) << "the pause waited";
        EXPECT_EQ(CountLogged(line), size_t(run)) << log->Text();
    }
    EXPECT_EQ(Marks(), "aa");
}

TEST_F(ActionTest, ARegisteredLuaPartGetsTheRunAndThePartAndMayWait) {
    const int32_t reference = LuaFunctionReference(
        "return function(active, part) calls = (calls or 0) + 1 seen = active return calls < 3 end");
    RegisterLuaActionPart(1001, reference);
    const TTesObjRef action = MakeAction("Lua part", {TPart{.command = 1001}, Mark("a")});
    const TTesObjRef active = StartAction(action)->GetActiveObject();
    EXPECT_EQ(FramesUntilDone(action), 3);
    EXPECT_EQ(Eval("calls"), "3");
    EXPECT_TRUE(LuaObject("seen") == active);
    EXPECT_EQ(Marks(), "a");
}

TEST_F(ActionTest, ARegisteredLuaIfPartAnsweringTrueWaitsAndRunsAgain) {
    RegisterIfActionPart(1003);
    RegisterLuaActionPart(1003,
                          LuaFunctionReference("return function() n = (n or 0) + 1 return true, n < 2 end"));
    const TTesObjRef action = MakeAction("Lua if", {TPart{.command = 1003}, Mark("a"), Mark("b")});
    StartAction(action);
    Frame();
    EXPECT_EQ(Marks(), "");
    Frame();
    EXPECT_EQ(Marks(), "ab");
}

// A false answer that waits leaves the run on the Else; the next frame runs
// the Else branch, so exactly one branch runs.
TEST_F(ActionTest, ARegisteredLuaIfPartAnsweringFalseAfterAWaitRunsTheElseBranch) {
    RegisterIfActionPart(1004);
    RegisterLuaActionPart(1004, LuaFunctionReference("return function() return false, true end"));
    const TTesObjRef action =
        MakeAction("Lua else", {TPart{.command = 1004}, Mark("a"), TPart{.command = ac::Else}, Mark("b"),
                                TPart{.command = ac::Endif}, Mark("c")});
    StartAction(action);
    Frame();
    EXPECT_EQ(Marks(), "");
    Frame();
    EXPECT_EQ(Marks(), "bc");
}

TEST_F(ActionTest, AFailingRegisteredLuaPartIsDone) {
    RegisterLuaActionPart(1005, LuaFunctionReference("return function() error('broken part') end"));
    const TTesObjRef action = MakeAction("Broken", {TPart{.command = 1005}, Mark("a")});
    StartAction(action);
    Frame();
    EXPECT_EQ(Marks(), "a");
    EXPECT_TRUE(Logged("broken part"));
}

TEST_F(ActionTest, ARegisteredCompiledPartGetsTheRunAndThePartAndMayWait) {
    auto* function = new actiontest::TestFunction;
    std::vector<TTesObjRef> seen;
    function->callWithObjects = [&seen](std::span<const TTesObjRef> objects, bool& wait) {
        wait = seen.empty();
        seen.assign(objects.begin(), objects.end());
        return true;
    };
    RegisterScriptActionPart(1006, function);
    function->Release();
    auto* failing = new actiontest::TestFunction;
    failing->callWithObjects = [](std::span<const TTesObjRef>, bool& wait) {
        wait = true;
        return false; // a script error: the part is done
    };
    RegisterScriptActionPart(1007, failing);
    failing->Release();
    const TTesObjRef action =
        MakeAction("Compiled", {TPart{.command = 1006}, TPart{.command = 1007}, Mark("a")});
    const TTesObjRef active = StartAction(action)->GetActiveObject();
    Frame();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0] == active);
    EXPECT_EQ(seen[1].GetInt(xn::ActionPartCommand), 1006);
    EXPECT_EQ(Marks(), "") << "it waited";
    Frame();
    EXPECT_EQ(Marks(), "a");
}

} // namespace
