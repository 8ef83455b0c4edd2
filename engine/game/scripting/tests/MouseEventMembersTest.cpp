// A behaviour may capture or skip the mouse event it is given: the input
// chain takes no notice, and the event's fields stay as they came.

#include "data/schema/GameTables.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/TTesObjRef.h"
#include "game/scripting/ScriptBehaviourClasses.h"
#include "orlin/codegen/GameScripts.h"
#include "orlin/codegen/ScriptClassTable.h"
#include "orlin/codegen/ScriptInterpretation.h"
#include "orlin/codegen/ScriptObjects.h"
#include "platform/tests/LogCapture.h"

#include "ScriptTestMode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs a script behaviour that captures and skips a mouse event, then prints the position and
// button it still reads from it. The fixture compiles and publishes the class; the test builds one
// instance, hands it an event directly and judges the outcome by the captured log alone.
const char* const kEventProbes = R"(
class CapturingProbe : ObjectBehaviour {
    CapturingProbe(Object obj, int ID) : ObjectBehaviour(null, ID) {}
    override void MouseEvent(MouseEvent evt) {
        evt.Capture();
        evt.Skip();
        point at = evt.Position;
        Debug.Print("still at ${at.x|d},${at.y|d} with ${evt.Button|d}");
    }
}
)";

class MouseEventMembers : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(StartScriptsInTheRunsMode());
        ASSERT_TRUE(CompileGameScriptBatch({}, kEventProbes)) << log.Text();
        RunGameScriptConstructors();
        PublishScriptBehaviourClasses();
        object = root.CreateObject(eObjects, TTesObjRef(), -1, true);
    }
    void TearDown() override {
        // The class table outlives the fixture, so it is emptied here to keep this probe out of
        // later tests.
        ScriptClassTable().clear();
        SetScriptInterpretation(0);
    }

    LogCapture log;
    TTessarlineGame root;
    TTesObjRef object;
};

TEST_F(MouseEventMembers, CaptureAndSkipLeaveTheEventAsItCame) {
    ObjectBehaviour* behaviour = FindScriptClass("CapturingProbe")->constructFromSettings(object, 3, "{}", {});
    ASSERT_NE(behaviour, nullptr) << log.Text();
    // The values 470, 180 and 1 must come back in the printed line as "still at 470,180 with 1"; a
    // changed position or button would break the match.
    behaviour->MouseEvent(::MouseEvent{3, 470, 180, 1});
    behaviour->Release();
    EXPECT_NE(log.Text().find("still at 470,180 with 1"), std::string::npos) << log.Text();
    // Checked separately, since the line above could be found even in a log that also says "not
    // built".
    EXPECT_EQ(log.Text().find("not built"), std::string::npos) << log.Text();
}

} // namespace
