// IfOrlin parts running functions of the script world: the branch follows
// the function's result, and a failing function counts as false, logs its
// trace and leaves the action going on.

#include "game/actions/tests/ActionTestFixture.h"
#include "game/actions/tests/HandEmittedFunctions.h"
#include "orlin/codegen/TCompiledFunction.h"

namespace {

using actiontest::ActionTest;
using actiontest::Branches;
using actiontest::Mark;
using actiontest::TPart;

TEST_F(ActionTest, IfOrlinTakesTheBranchItsCompiledFunctionChooses) {
    const struct {
        const char* name;
        THandEmitted kind;
        const char* marks;
    } cases[] = {{"returns 1", THandEmitted::ReturnsOne, "ta"},
                 {"returns 0", THandEmitted::ReturnsZero, "fa"},
                 {"fails", THandEmitted::FailsRangeCheck, "fa"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(RunLuaString("marks = ''"));
        std::vector<TPart> parts = Branches(TPart{.command = ac::IfOrlin});
        parts.push_back(Mark("a"));
        const TTesObjRef action = MakeAction("If", parts);
        TObjectVector created;
        action.GetLinkedObjects(xn::ActionActionParts, created);
        ActionPartFunctions()[created.front().GetRef().objectId] = new TCompiledFunction(EmitHandWrittenFunction(c.kind));
        const size_t failures = CountLogged("rangecheck fail");
        StartAction(action);
        Frame();
        EXPECT_EQ(Marks(), c.marks);
        const bool fails = c.kind == THandEmitted::FailsRangeCheck;
        EXPECT_EQ(CountLogged("rangecheck fail") - failures, fails ? 1u : 0u);
        // Interpreted, the trace names the function's source and name; as
        // machine code, its name and the offset.
        if (fails) EXPECT_TRUE(Logged("Conditions __ap_hand") || Logged("::__ap_hand")) << "the trace names the function";
    }
}

} // namespace
